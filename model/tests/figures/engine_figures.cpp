// Runs the engine on generated groups and prints every published figure bit for bit, so two
// builds of the engine (the project's flags and -O0) can be compared line by line:
//   engine_figures GROUPS > figures.txt
//   engine_figures GROUPS figures.txt    (compares; exit 1 and the first differences when any)
#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "../EngineFixtures.h"

namespace {

using vesk::testing::EngineWorld;

void add(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void add(std::string& out, const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n > 0) out.append(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
}

const char* const kTypes[] = {"Lactating Dairy Cow", "Dry Cow", "Replacement Heifer", "Lactating Beef Cow",
                              "Growing/Finishing"};

void printResults(std::string& out, const vesk::ModelResults& r) {
    for (int i = 1; i <= r.count(); ++i) {
        const std::string key(r.keyAt(i));
        switch (r.kindAt(i)) {
            case vesk::ResultKind::Single:
                add(out, "%s %08" PRIx32 "\n", key.c_str(), std::bit_cast<uint32_t>(r.single(key)));
                break;
            case vesk::ResultKind::Long:
                add(out, "%s %" PRId32 "\n", key.c_str(), r.longValue(key));
                break;
            case vesk::ResultKind::Boolean:
                add(out, "%s %d\n", key.c_str(), r.boolean(key) ? 1 : 0);
                break;
            case vesk::ResultKind::Text:
                add(out, "%s \"%s\"\n", key.c_str(), r.text(key).c_str());
                break;
            default: {
                const auto a = r.array(key);
                add(out, "%s", key.c_str());
                for (int k = a.lbound; k <= a.ubound; ++k)
                    add(out, " %08" PRIx32, std::bit_cast<uint32_t>(a[k]));
                add(out, "\n");
            }
        }
    }
}

}  // namespace

// The lines of two runs compared; the first differences are shown with their group.
int compare(const std::string& mine, const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 2;
    }
    std::istringstream a(mine);
    std::string la, lb, group;
    int lines = 0, differing = 0, ok = 0;
    while (true) {
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreB = static_cast<bool>(std::getline(file, lb));
        if (!moreA && !moreB) break;
        ++lines;
        if (la.rfind("group ", 0) == 0) {
            group = la;
            ok += la.find(": OK") != std::string::npos;
        }
        if (!moreA || !moreB || la != lb) {
            if (++differing <= 20)
                std::printf("%s\n  this build: %s\n  the other:  %s\n", group.c_str(), la.c_str(),
                            lb.c_str());
        }
    }
    std::printf("%d lines, %d groups ran OK, %d lines differ\n", lines, ok, differing);
    return differing == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    const int groups = argc > 1 ? std::atoi(argv[1]) : 300;
    std::mt19937 gen(20261214);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); };
    std::string out;
    for (int n = 1; n <= groups; ++n) {
        EngineWorld w;
        w.useFeeds();
        const char* type = kTypes[n % 5];
        auto& g = w.addGroup("G", type);
        // A ration of some of the feeds, and inputs moved round the type's typical ones.
        for (int f = 1; f <= g.QtyFed.count(); ++f) {
            const bool mineral = f >= g.QtyFed.count() - 1;
            const double qty = mineral ? uniform(0, 0.3) : uniform(0, 8);
            g.QtyFed.item(f) = uniform(0, 1) < 0.6 ? static_cast<float>(qty) : 0.0f;
        }
        g.QtyFed.item(1) = static_cast<float>(uniform(0.5, 9));
        g.SBW = static_cast<float>(g.SBW * uniform(0.8, 1.2));
        g.FBW = static_cast<float>(g.SBW / 0.96);
        g.CS9 = static_cast<float>(uniform(2, 8));
        g.Temp = static_cast<float>(uniform(-10, 35));
        g.PrevTemp = static_cast<float>(g.Temp + uniform(-5, 5));
        g.WindSpeed = static_cast<float>(uniform(0, 20));
        if (std::string(type) != "Growing/Finishing")
            g.DaysPregnant = static_cast<int16_t>(uniform(0, 1) < 0.5 ? 0 : uniform(1, 283));
        if (g.MilkProduction > 0) g.MilkProduction = static_cast<float>(g.MilkProduction * uniform(0.6, 1.4));
        std::string message;
        const std::string status = w.run("G", n % 2 == 0, &message);
        add(out, "group %d %s %s: %s %s\n", n, type, n % 2 == 0 ? "level 1" : "level 2", status.c_str(),
            message.c_str());
        printResults(out, w.engine.Results());
    }
    if (argc > 2) return compare(out, argv[2]);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
