#include <fstream>
#include <sstream>

#include "app_fixture.h"
#include "lp/progress.h"

using namespace lp;

namespace {

using SolveJobTest = AppTest;

// The results file as UTF-8 lines.
std::vector<std::string> results_lines() {
    std::ifstream in("TABULON.RES", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<std::string> lines;
    std::string text = ss.str(), line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') continue;
        if (text[i] == '\n') {
            lines.push_back(show(line));
            line.clear();
        } else {
            line += text[i];
        }
    }
    return lines;
}

// The results viewer: 64 × 18 centred, interior columns 9-70, rows 4-19.
std::vector<std::string> viewer_rows() {
    std::vector<std::string> rows;
    for (int r = 4; r <= 19; ++r) rows.push_back(rstrip(host::screen_text(9, r, 62)));
    return rows;
}

void expect_page(const std::vector<std::string>& lines, std::size_t first) {
    auto rows = viewer_rows();
    for (std::size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(rows[k], rstrip(lines.at(first + k))) << "viewer row " << k;
}

TEST_F(SolveJobTest, CommandLineFileIsSolvedAndShownThenTheProgramEnds) {
    std::vector<std::string> lines;
    hb.then([&] {
        lines = results_lines();
        ASSERT_EQ(lines.size(), 28u);
        EXPECT_EQ(lines[27], "Данное решение является оптимальным!");
        EXPECT_TRUE(on_screen(" Результаты вычислений "));
        expect_page(lines, 0);
    });
    hb.key(kEnd, 0, 0, true);
    hb.then([&] { expect_page(lines, 12); });
    hb.key(kEsc, 0x1B);
    run({"EXAMPLE.DAT"});
}

TEST_F(SolveJobTest, CommandLineLoadFailureShowsTheReaderMessageThenEnds) {
    hb.then([] {
        EXPECT_TRUE(on_screen("Количество переменных в ограничении на строке2"));
        EXPECT_FALSE(on_screen("Выберите, что вы желаете:"));
    });
    hb.key(kEnter, 0x0D);
    run({"BADFMT.DAT"});
}

TEST_F(SolveJobTest, MissingOrSeveralArgumentsShowTheMainMenu) {
    // A folder cannot be opened as a file either.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"NO-SUCH.DAT"}, {"EXAMPLE.DAT", "EXAMPLE.DAT"}, {"."}, {dir}}) {
        hb.then([] { EXPECT_TRUE(on_screen("Выберите, что вы желаете:")); });
        hb.key(kEsc, 0x1B);
        run(args);
    }
}

// Rounding keeps this run cycling even under the smallest-index rule: a box says so, the
// results are not shown, and the program ends.
TEST_F(SolveJobTest, ARunThatKeepsCyclingStopsWithABox) {
    std::ofstream(dir + "/CYCLE.DAT") << "N=7\nM=2\nF = -1 0 0 0 -1 0 0\nLIMITS\n"
                                         "1 0 0 -88888888888888888 -88888888888888888 1 0 = 0\n"
                                         "1 0 0 -1 0 0 1 = 0\n";
    hb.then([] {
        EXPECT_TRUE(on_screen("Симплекс-метод зациклился: базис повторяется"));
        EXPECT_TRUE(on_screen("Решение прервано на итерации 6."));
        EXPECT_FALSE(on_screen(" Результаты вычислений "));
    });
    hb.key(kEnter, 0x0D);
    run({"CYCLE.DAT"});
    EXPECT_NE(results_lines().back(), "Данное решение является оптимальным!");
}

// A FIFO would block the open and /dev/zero never ends: neither is taken as the problem.
TEST_F(SolveJobTest, AProblemThatIsNoRegularFileShowsTheMainMenu) {
    const std::string fifo = dir + "/PIPE.DAT";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (std::string name : {fifo, std::string("/dev/zero")}) {
        hb.then([] { EXPECT_TRUE(on_screen("Выберите, что вы желаете:")); });
        hb.key(kEsc, 0x1B);
        run({name});
    }
}

// A list entry compared by its letters: "example  dat" stands for EXAMPLE.DAT.
std::string letters(const std::string& s) {
    std::string out;
    for (char ch : s)
        if (ch != ' ' && ch != '.')
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

// Moves the dialog's highlight (red on cyan) down until it stands on `name`.
void seek(host::HeadlessBackend& hb, const std::string& name, int tries = 40) {
    hb.then([&hb, name, tries] {
        for (int r = 3; r <= 20; ++r)
            for (int c = 21; c <= 58; ++c)
                if (host::screen_attr(c, r) == 0x34) {
                    if (letters(host::screen_text(c, r, 12)) == letters(name)) return;
                    ASSERT_GT(tries, 0) << name << " not found in the dialog";
                    hb.key(kDown, 0, 0, true);
                    seek(hb, name, tries - 1);
                    return;
                }
        FAIL() << "no highlighted entry";
    });
}

TEST_F(SolveJobTest, SolveFromTheMenuThroughTheFileDialog) {
    hb.key(kEnter, 0x0D);
    hb.then([] {
        EXPECT_TRUE(on_screen("Выберите файл"));
        EXPECT_TRUE(on_screen("example  dat"));  // names as the list shows them
    });
    hb.key(kHome, 0, 0, true);
    seek(hb, "EXAMPLE.DAT");
    // The highlight must have found it before Enter; Enter then solves and shows the results.
    hb.key(kEnter, 0x0D);
    hb.then([] {
        EXPECT_TRUE(on_screen(" Результаты вычислений "));
        EXPECT_TRUE(on_screen("Итерация N0"));
    });
    hb.key(kEsc, 0x1B);
    hb.then([] { EXPECT_TRUE(on_screen("Выберите, что вы желаете:")); });
    hb.key(kEsc, 0x1B);
    run();
}

TEST_F(SolveJobTest, AfterALoadFailureTheNextSolveOpensTheDialogAgain) {
    hb.key(kEnter, 0x0D).key(kHome, 0, 0, true);
    seek(hb, "BADFMT.DAT");
    hb.key(kEnter, 0x0D);
    hb.then([] { EXPECT_TRUE(on_screen("Количество переменных в ограничении на строке2")); });
    hb.key(kEnter, 0x0D);  // closes the box; the menu is back
    hb.key(kEnter, 0x0D);  // solve again: the dialog, where another file can be chosen
    hb.then([] {
        EXPECT_TRUE(on_screen("Выберите файл"));
        EXPECT_FALSE(on_screen("Количество переменных в ограничении на строке2"));
    });
    hb.key(kHome, 0, 0, true);
    seek(hb, "EXAMPLE.DAT");
    hb.key(kEnter, 0x0D);
    hb.then([] { EXPECT_TRUE(on_screen(" Результаты вычислений ")); });
    hb.key(kEsc, 0x1B).key(kEsc, 0x1B);
    run();
}

TEST_F(SolveJobTest, DialogHelpAndAMissingViewer) {
    ::setenv("PATH", "/nonexistent", 1);
    hb.key(kEnter, 0x0D).key(kF1);
    hb.then([] {
        EXPECT_TRUE(on_screen(" Помощь "));
        EXPECT_TRUE(on_screen("Выбор файла с данными задачи"));
    });
    hb.key(kEsc, 0x1B).key(kHome, 0, 0, true);
    seek(hb, "EXAMPLE.DAT");
    hb.key(kF3);
    hb.then([] {
        EXPECT_TRUE(on_screen("Извините, но программа (README.COM), с помощью которой"));
        EXPECT_TRUE(on_screen("можно посмотреть файл EXAMPLE.DAT,"));
        EXPECT_TRUE(on_screen("в той же дирректории, из которой Вы запустили QUANDOR.EXE"));
    });
    hb.key(kEnter, 0x0D);
    hb.then([] { EXPECT_TRUE(on_screen("Выберите файл")); });  // the dialog goes on
    hb.key(kEsc, 0x1B).key(kF1);
    hb.then([] { EXPECT_TRUE(on_screen("Подсказка")); });  // after the dialog: "Nothing"
    hb.key(kEsc, 0x1B).key(kEsc, 0x1B);
    run();
}

}  // namespace

namespace {

std::vector<std::string> progress_rows;
// Shows the number as the program does, then reads the progress window back: 40 × 7 centred,
// its interior columns 21-58, rows 10-14.
void RecordingDisplay(std::int64_t iteration) {
    ShowIterationOnScreen(iteration);
    EXPECT_EQ(trim(host::screen_text(21, 12, 38)), "Интерация номер:");
    progress_rows.push_back(trim(host::screen_text(21, 13, 38)));
}

TEST_F(SolveJobTest, TheProgressWindowShowsEachIterationNumber) {
    copy(std::string(TABULON_EXAMPLES_DIR) + "/PLAN.DAT", "PLAN.DAT");
    progress_rows.clear();
    IterationDisplay previous = SetIterationDisplay(RecordingDisplay);
    hb.key(kEsc, 0x1B);
    run({"PLAN.DAT"});
    SetIterationDisplay(previous);
    EXPECT_EQ(progress_rows, (std::vector<std::string>{"0", "1", "2"}));
}

}  // namespace
