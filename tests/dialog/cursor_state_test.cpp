#include "dialog/cursor_state.h"

#include "dialog_fixture.h"
#include "host/machine.h"
#include "vlwm/message.h"

using namespace vlwm;

namespace {

using CursorTest = DialogTest;

TEST_F(CursorTest, HideTwiceThenRestoreTheFirstShapeRead) {
    host::bios_set_cursor_shape(0x0B0C);
    EXPECT_EQ(dialog::cursor(250), 1);
    EXPECT_EQ(host::bios_cursor_shape(), 0x200C);
    EXPECT_EQ(dialog::cursor(250), 0);
    EXPECT_EQ(host::bios_cursor_shape(), 0x200C);
    EXPECT_EQ(dialog::cursor(0xFFFB), 0);
    EXPECT_EQ(host::bios_cursor_shape(), 0x0B0C);
    EXPECT_EQ(dialog::cursor(0xFFFB), 1);  // not hidden: nothing to do
    EXPECT_EQ(host::bios_cursor_shape(), 0x0B0C);
    EXPECT_EQ(dialog::cursor(0x0607), 1);
    EXPECT_EQ(host::bios_cursor_shape(), 0x0607);
    EXPECT_EQ(dialog::cursor(0xFFFC), 1);
}

TEST_F(CursorTest, TheDialogCopyKeepsItsOwnState) {
    host::bios_set_cursor_shape(0x0607);
    EXPECT_EQ(::cursor(250), 1);        // the window library hides the cursor ...
    EXPECT_EQ(dialog::cursor(250), 1);  // ... the dialog's copy still believes it visible
    EXPECT_EQ(dialog::cursor(0xFFFB), 0);
    EXPECT_EQ(::cursor(0xFFFC), 0);  // the library's copy still knows it hid the cursor
    ::cursor(0xFFFB);
    EXPECT_EQ(host::bios_cursor_shape(), 0x0607);
}

}  // namespace
