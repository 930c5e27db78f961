#pragma once

// Rendering reports the way the reports screen does, with the real fonts, into RTF and PDF, and
// reading the files back as text: the command-line tools' output, squeezed to words.

#include <QString>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "ReportFixtures.h"
#include "document/qt/PagedOutput.h"
#include "document/qt/QtTextMetrics.h"
#include "reports/ReportRenderer.h"

namespace vesk::reports::testing {

// Standard output of "<command> <file> <tail>"; the path is quoted, never interpreted.
inline std::string readBack(const std::string& command, const std::filesystem::path& file,
                     const std::string& tail = {}) {
    std::string quoted = "'";
    for (char c : file.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    std::string out;
    FILE* p = popen((command + " " + quoted + " " + tail + " 2>/dev/null").c_str(), "r");
    if (p == nullptr) return out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
    return out;
}

// unrtf writes its text in Latin-1.
inline std::string latin1ToUtf8(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// pdftotext and unrtf break lines where the page does; the checks look at words, not layout.
inline std::string squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// The reports screen's renderer on a document measured with the real fonts, every group and
// report unticked; `finished` holds the pages once a build has ended.
struct QtReportRendering {
    document::ReportDocument vp{std::make_shared<document::qt::QtTextMetrics>()};
    document::FinishedDocument finished;
    ReportRenderer renderer;
    ReportWorld& world;

    explicit QtReportRendering(ReportWorld& w) : renderer(w.ctx, vp, w.engine, w.prompts), world(w) {
        document::DocumentHooks hooks;
        hooks.endDocument = [this](document::ReportDocument&, const document::FinishedDocument& doc) {
            finished = doc;
        };
        vp.setHooks(hooks);
        for (const auto& c : renderer.catalogue().groupCaptions(false))
            renderer.selection.groupComponents.push_back({c, false});
        for (const auto& c : renderer.catalogue().herdCaptions()) renderer.selection.herdComponents.push_back({c, false});
    }
    QtReportRendering(const QtReportRendering&) = delete;
    QtReportRendering& operator=(const QtReportRendering&) = delete;

    void tickGroup(const std::string& name) { renderer.selection.groups.push_back({name, true}); }
    // Ticks a group or herd report by its caption.
    void tickReport(const std::string& caption) {
        for (auto* list : {&renderer.selection.groupComponents, &renderer.selection.herdComponents})
            for (auto& e : *list)
                if (e.caption == caption) e.selected = true;
    }
    // Builds the document with its RTF file, then writes the PDF; an empty text when both were
    // written, else what went wrong.
    std::string write(const std::filesystem::path& rtf, const std::filesystem::path& pdf) {
        std::filesystem::remove(rtf);
        std::filesystem::remove(pdf);
        if (!renderer.CreateDoc(false, true, rtf.string()))
            return world.prompts.messages().empty() ? "the document was not built" : world.prompts.lastMessage().text;
        if (!std::filesystem::exists(rtf)) return "no RTF file";
        QString error;
        if (!document::qt::writePdf(finished, QString::fromStdString(pdf.string()), &error))
            return error.toStdString();
        return {};
    }
};

}  // namespace vesk::reports::testing
