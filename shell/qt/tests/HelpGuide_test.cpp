// The quick guide made at build time: a PDF beside the program with the guide's text.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(HelpGuide, ThePdfBesideTheProgramHoldsTheGuide) {
    const std::filesystem::path pdf = VESK_HELP_PDF;
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::ifstream in(pdf, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    FILE* p = popen(("pdftotext '" + pdf.string() + "' - 2>/dev/null").c_str(), "r");
    if (p == nullptr) GTEST_SKIP() << "pdftotext is not installed";
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    pclose(p);
    if (text.empty()) GTEST_SKIP() << "pdftotext is not installed";
    for (const char* words : {"Vesk quick guide", "Building and evaluating a ration", "Enter the ration"})
        EXPECT_NE(text.find(words), std::string::npos) << words;
}

}  // namespace
