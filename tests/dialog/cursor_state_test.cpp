#include "dialog/cursor_state.h"

#include "dialog_fixture.h"
#include "host/cursor_shapes.h"
#include "host/machine.h"
#include "vlwm/message.h"

using namespace vlwm;

namespace {

namespace shape = host::cursor_shape;

using CursorTest = DialogTest;

TEST_F(CursorTest, HideTwiceThenRestoreTheFirstShapeRead) {
    host::bios_set_cursor_shape(0x0B0C);
    EXPECT_EQ(dialog::cursor(shape::kHide), 1);
    EXPECT_EQ(host::bios_cursor_shape(), 0x200C);
    EXPECT_EQ(dialog::cursor(shape::kHide), 0);
    EXPECT_EQ(host::bios_cursor_shape(), 0x200C);
    EXPECT_EQ(dialog::cursor(shape::kRestore), 0);
    EXPECT_EQ(host::bios_cursor_shape(), 0x0B0C);
    EXPECT_EQ(dialog::cursor(shape::kRestore), 1);  // not hidden: nothing to do
    EXPECT_EQ(host::bios_cursor_shape(), 0x0B0C);
    EXPECT_EQ(dialog::cursor(shape::kUnderline), 1);
    EXPECT_EQ(host::bios_cursor_shape(), shape::kUnderline);
    EXPECT_EQ(dialog::cursor(shape::kReport), 1);
}

TEST_F(CursorTest, TheDialogCopyKeepsItsOwnState) {
    host::bios_set_cursor_shape(shape::kUnderline);
    EXPECT_EQ(::cursor(shape::kHide), 1);        // the window library hides the cursor ...
    EXPECT_EQ(dialog::cursor(shape::kHide), 1);  // ... the dialog's copy still believes it visible
    EXPECT_EQ(dialog::cursor(shape::kRestore), 0);
    EXPECT_EQ(::cursor(shape::kReport), 0);  // the library's copy still knows it hid the cursor
    ::cursor(shape::kRestore);
    EXPECT_EQ(host::bios_cursor_shape(), shape::kUnderline);
}

}  // namespace
