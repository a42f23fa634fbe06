// The source tree against its arrows; and the check itself on small trees that break them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layer_rules.h"
#include "support/temp_tree.h"

namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

TEST(Layers, TheSourceTreeFollowsTheArrows) {
    const auto found = layers::violations(TABULON_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << joined(found);
}

TEST(Warnings, EveryTargetOfTheTreeGetsTheProjectsWarnings) {
    const auto found = layers::targets_without_warnings(TABULON_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << joined(found);
}

TEST(Warnings, ATargetWithoutThemIsNamed) {
    TempTree tree;
    tree.add("src/host/CMakeLists.txt",
             "add_library(tabulon_host STATIC a.cpp)\n"
             "tabulon_layer(tabulon_host host)\n");
    tree.add("tests/CMakeLists.txt",
             "add_library(support INTERFACE)\n"
             "function(t name)\n  add_executable(${name} x.cpp)\n"
             "  tabulon_warnings(${name})\nendfunction()\n"
             "add_executable(probe probe.cpp)  # tabulon_warnings(probe) in a comment\n");
    const auto found = layers::targets_without_warnings(tree.root);
    ASSERT_EQ(found.size(), 1u) << joined(found);
    EXPECT_NE(found[0].find("tests/CMakeLists.txt: probe"), std::string::npos) << found[0];
}

// A tree that is right apart from one file; the check must name that file.
struct BrokenTree {
    const char* what;
    const char* file;
    const char* text;
    const char* expected;  // part of the one report
};

class LayersBroken : public ::testing::TestWithParam<BrokenTree> {};

TEST_P(LayersBroken, TheOneWrongFileIsReported) {
    const BrokenTree& c = GetParam();
    TempTree tree;
    tree.add("src/host/console.h", "#pragma once\n#include <cstdint>\n");
    tree.add("src/vlwm/screen.h", "#pragma once\n#include \"host/console.h\"\n");
    tree.add("src/dialog/menu.h", "#pragma once\n#include \"vlwm/screen.h\"\n");
    tree.add("src/lp/matrix.h", "#pragma once\n#include \"host/console.h\"\n");
    tree.add("src/model/model.h", "#pragma once\n#include <zlib.h>\n");
    tree.add("src/app/program.cpp", "#include \"dialog/menu.h\"\n#include \"lp/matrix.h\"\n");
    tree.add("src/lp/CMakeLists.txt", "target_link_libraries(tabulon_lp PUBLIC tabulon_host)\n");
    ASSERT_TRUE(layers::violations(tree.root).empty()) << joined(layers::violations(tree.root));

    tree.add(c.file, c.text);
    const auto found = layers::violations(tree.root);
    ASSERT_EQ(found.size(), 1u) << joined(found);
    EXPECT_NE(found[0].find(c.file), std::string::npos) << found[0];
    EXPECT_NE(found[0].find(c.expected), std::string::npos) << found[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayersBroken,
    ::testing::Values(
        BrokenTree{"host includes the window library", "src/host/keyboard.cpp",
                   "#include \"host/console.h\"\n#include \"vlwm/screen.h\"\n",
                   "keyboard.cpp:2: host may not use vlwm"},
        BrokenTree{"lp includes the window library", "src/lp/progress.cpp",
                   "#include \"vlwm/screen.h\"\n", "lp may not use vlwm"},
        BrokenTree{"vlwm includes the dialog layer by a relative path", "src/vlwm/menu.cpp",
                   "#include \"../dialog/menu.h\"\n", "vlwm may not use dialog"},
        BrokenTree{"model includes host", "src/model/mps_reader.cpp",
                   "#include \"host/console.h\"\n", "model may not use host"},
        BrokenTree{"lp reads gzip itself", "src/lp/reader.cpp", "#include <zlib.h>\n",
                   "lp may not use zlib"},
        BrokenTree{"vlwm calls ncurses", "src/vlwm/screen.cpp", "#include <curses.h>\n",
                   "vlwm may not use curses"},
        BrokenTree{"lp links the window library", "src/lp/CMakeLists.txt",
                   "target_link_libraries(tabulon_lp PUBLIC tabulon_host tabulon_vlwm)\n",
                   "lp may not use vlwm (tabulon_lp links tabulon_vlwm)"},
        BrokenTree{"the batch solver links the terminal", "src/tools/tabulon-solve/CMakeLists.txt",
                   "target_link_libraries(tabulon-solve\n  PRIVATE tabulon_lp tabulon_terminal)\n",
                   "tools/tabulon-solve may not use host/terminal"},
        BrokenTree{"src/ as an include directory", "src/dialog/CMakeLists.txt",
                   "target_include_directories(tabulon_dialog PUBLIC ${PROJECT_SOURCE_DIR}/src)\n",
                   "puts src/ on the include path"},
        BrokenTree{"a folder the arrows do not know", "src/extra/thing.cpp", "int x;\n",
                   "extra is a folder the arrows do not know"}),
    [](const auto& case_info) {
        std::string name;
        for (char ch : std::string(case_info.param.what)) name += std::isalnum(ch) ? ch : '_';
        return name;
    });

TEST(Layers, UnitsAreTheFoldersUnderSrc) {
    EXPECT_EQ(layers::unit_of("src/host/console.cpp"), "host");
    EXPECT_EQ(layers::unit_of("src/host/terminal/colours.cpp"), "host/terminal");
    EXPECT_EQ(layers::unit_of("src/tools/tabulon-solve/pfi/two_phase.cpp"), "tools/tabulon-solve");
    EXPECT_EQ(layers::unit_of("help/make_help.cpp"), "help");
    EXPECT_EQ(layers::unit_of("tests/lp/matrix_test.cpp"), "");
    EXPECT_EQ(layers::unit_of("bench/lp_bench.cpp"), "");
}

}  // namespace
