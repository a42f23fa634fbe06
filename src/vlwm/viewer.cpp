#include "vlwm/viewer.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "host/console.h"
#include "host/cp866.h"
#include "host/dos_files.h"
#include "host/machine.h"
#include "vlwm/message.h"
#include "vlwm/monitor.h"
#include "vlwm/putstring.h"
#include "vlwm/screen.h"
#include "vlwm/section.h"

namespace vlwm {

namespace {

// The one place where the viewer opens a file by its name.
std::FILE* open_viewed_file(const char* name) {
    return host::dos::fopen(name, "rb");
}

const char* const kErrorTitle = " ОШИБКА! "_cp866;

// Lines wider than the window scroll sideways by this many columns.
constexpr int kSideStep = 8;
// Shown in the bottom frame at the edge past which lines go on.
constexpr std::uint8_t kMoreLeft = 0x11, kMoreRight = 0x10;  // ◄ ►

// The lines, the first shown one and the first shown column, drawn into the text window of T.
class View {
  public:
    View(const std::vector<std::string>& lines, int width, int height)
        : lines_(lines), w_(width), h_(height) {
        for (const auto& l : lines_) widest_ = std::max(widest_, static_cast<int>(l.size()));
        if (Wide()) SaveEdges();
    }
    ~View() {
        if (Wide()) RestoreEdges();
    }
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    bool Scrolls() const { return N() > h_; }
    bool Wide() const { return widest_ > w_; }
    bool AtTop() const { return first_ == 0; }
    bool AtBottom() const { return first_ + h_ >= N(); }

    void GoTo(int first) {
        first_ = first;
        Draw();
    }
    int First() const { return first_; }
    int LastPage() const { return N() - h_; }
    int Height() const { return h_; }

    void Draw() const {
        console::clrscr();
        for (int k = 0; k < h_ && first_ + k < N(); ++k) Line(k, first_ + k);
        Marks();
    }
    // One line up: the other rows move down by one row, the new line comes in on the top row.
    void LineUp() {
        console::movetext(T.winleft, T.wintop, T.winright, T.winbottom - 1, T.winleft,
                          T.wintop + 1);
        --first_;
        Line(0, first_);
        Marks();
    }
    void LineDown() {
        console::movetext(T.winleft, T.wintop + 1, T.winright, T.winbottom, T.winleft, T.wintop);
        ++first_;
        Line(h_ - 1, first_ + h_ - 1);
        Marks();
    }
    // Sideways by `columns`, as far as the widest line's end at the right edge.
    void Shift(int columns) {
        const int left = std::clamp(left_ + columns, 0, widest_ - w_);
        if (left == left_) return;
        left_ = left;
        Draw();
    }

  private:
    int N() const { return static_cast<int>(lines_.size()); }
    void Line(int row, int index) const {
        const std::string& line = lines_[index];
        const char* text = left_ < static_cast<int>(line.size()) ? line.c_str() + left_ : "";
        PutString(text, T.winleft, static_cast<std::uint8_t>(T.wintop + row),
                  static_cast<std::int16_t>(w_), T.attribute);
    }

    // The two cells of the bottom frame at the window's left and right edges, where the marks
    // go; none when the window has no frame row below it.
    void SaveEdges() {
        edge_row_ = T.winbottom + 1;
        if (edge_row_ > T.screenheight) return;
        edges_saved_ = console::gettext(T.winleft, edge_row_, T.winleft, edge_row_, &saved_[0]) &&
                       console::gettext(T.winright, edge_row_, T.winright, edge_row_, &saved_[1]);
    }
    void RestoreEdges() const {
        if (!edges_saved_) return;
        console::puttext(T.winleft, edge_row_, T.winleft, edge_row_, &saved_[0]);
        console::puttext(T.winright, edge_row_, T.winright, edge_row_, &saved_[1]);
    }
    // ◄ while there is more to the left, ► while there is more to the right; the frame where
    // there is not.
    void Marks() const {
        if (!edges_saved_) return;
        host::Cell left = saved_[0], right = saved_[1];
        if (left_ > 0) left.ch = kMoreLeft;
        if (left_ < widest_ - w_) right.ch = kMoreRight;
        console::puttext(T.winleft, edge_row_, T.winleft, edge_row_, &left);
        console::puttext(T.winright, edge_row_, T.winright, edge_row_, &right);
    }

    const std::vector<std::string>& lines_;
    int w_, h_;
    int first_ = 0;
    int left_ = 0;
    int widest_ = 0;
    int edge_row_ = 0;
    bool edges_saved_ = false;
    host::Cell saved_[2] = {};
};

void run_keys(View& view) {
    for (;;) {
        const int key = Kbd.Wait(0);
        if (key == kEsc) return;
        if (view.Wide() && (key == kLeft || key == kRight)) {
            view.Shift(key == kLeft ? -kSideStep : kSideStep);
            continue;
        }
        if (!view.Scrolls()) continue;
        switch (key) {
            case kUp:
                if (!view.AtTop()) view.LineUp();
                break;
            case kDown:
                if (!view.AtBottom()) view.LineDown();
                break;
            case kPgUp:
                if (!view.AtTop()) view.GoTo(std::max(view.First() - view.Height(), 0));
                break;
            case kPgDn:
                if (!view.AtBottom())
                    view.GoTo(std::min(view.First() + view.Height(), view.LastPage()));
                break;
            case kHome:
                if (!view.AtTop()) view.GoTo(0);
                break;
            case kEnd:
                if (!view.AtBottom()) view.GoTo(view.LastPage());
                break;
            default:
                break;
        }
    }
}

// Shows the text; returns when the user leaves or after a message box.
void show(const char* file, const char* label, int width, int height) {
    std::FILE* f = open_viewed_file(file);
    if (!f) {
        Warning(kErrorTitle, "\nНе откpывается файл \n%s!\n"_cp866, file);
        return;
    }
    std::vector<std::string> lines;
    // Whole lines: those wider than the window scroll sideways.
    const SectionRead read = ReadSection(f, label, std::numeric_limits<int>::max(), lines);
    std::fclose(f);
    if (read == SectionRead::kNoLabel) {
        Warning(kErrorTitle, "\nНе найден указатель %s\n"_cp866, label);
        return;
    }
    if (read == SectionRead::kNoMemory) {
        Warning(kErrorTitle, "%s", "\nПpоблемы с памятью TextShow!\n"_cp866);
        return;
    }
    View view(lines, width, height);
    view.Draw();
    run_keys(view);
}

}  // namespace

void TextShow(const char* file, const char* label) {
    CursorHidden hidden;
    console::clrscr();
    console::gettextinfo(&T);
    const int width = T.winright - T.winleft + 1;
    const int height = T.winbottom - T.wintop + 1;
    show(file ? file : "", label, width, height);
}

}  // namespace vlwm
