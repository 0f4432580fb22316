#pragma once

#include <QSize>
#include <Qt>

class QWidget;

// The title-bar buttons of a tool window: none at all, or the close box alone.
enum class TToolBorderIcons { None, CloseBox };

// The flags of a tool window: a small caption, on top of other windows, and of the title-bar buttons
// only those named; never a minimise or maximise button, never a system menu.
Qt::WindowFlags ToolWindowFlags(TToolBorderIcons Icons);

// Makes Tool a tool window of a fixed ClientSize with the given title-bar buttons, and keeps it up:
// - The window type tells window managers that follow the type rather than the buttons' hints (openbox
//   among them) that it is not to be minimised or maximised.
// - Some managers minimise a window's owner and all it owns along with it. Should the tool, or its owner
//   while the tool is shown, be minimised all the same, both come back at once, with the owner's other
//   windows; and every showing of the tool starts in the normal state.
void SetUpToolWindow(QWidget* Tool, TToolBorderIcons Icons, QSize ClientSize);
