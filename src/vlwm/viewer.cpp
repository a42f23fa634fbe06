#include "vlwm/viewer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/console.h"
#include "host/cp866.h"
#include "host/dos_files.h"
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

// The lines and the first shown one, drawn into the text window of T.
class View {
  public:
    View(const std::vector<std::string>& lines, int width, int height)
        : lines_(lines), w_(width), h_(height) {}

    bool Scrolls() const { return N() > h_; }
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
    }
    // One line up: the other rows move down by one row, the new line comes in on the top row.
    void LineUp() {
        console::movetext(T.winleft, T.wintop, T.winright, T.winbottom - 1, T.winleft,
                          T.wintop + 1);
        --first_;
        Line(0, first_);
    }
    void LineDown() {
        console::movetext(T.winleft, T.wintop + 1, T.winright, T.winbottom, T.winleft, T.wintop);
        ++first_;
        Line(h_ - 1, first_ + h_ - 1);
    }

  private:
    int N() const { return static_cast<int>(lines_.size()); }
    void Line(int row, int index) const {
        PutString(lines_[index].c_str(), T.winleft, static_cast<std::uint8_t>(T.wintop + row),
                  static_cast<std::int16_t>(w_), T.attribute);
    }

    const std::vector<std::string>& lines_;
    int w_, h_;
    int first_ = 0;
};

void run_keys(View& view) {
    for (;;) {
        const int key = Kbd.Wait(0);
        if (key == kEsc) return;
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
    const SectionRead read = ReadSection(f, label, width, lines);
    std::fclose(f);
    if (read == SectionRead::kNoLabel) {
        Warning(kErrorTitle, "\nНе найден указатель %s\n"_cp866, label);
        return;
    }
    if (read == SectionRead::kNoMemory) {
        Warning(kErrorTitle, "\nПpоблемы с памятью TextShow!\n"_cp866);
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
