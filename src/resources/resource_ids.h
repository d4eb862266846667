#pragma once

namespace tess::resources {

// Resource identifiers.
constexpr int mainDialogId = 101;
constexpr int jumpDialogId = 103;
constexpr int iconId = 105;
constexpr int mainMenuId = 106;
constexpr int aboutDialogId = 107;
constexpr int headerLengthDialogId = 108;
constexpr int acceleratorTableId = 108;
constexpr int canvasDialogId = 111;
constexpr int paletteDialogId = 112;
constexpr int paletteFromFileDialogId = 113;
constexpr int columnsDialogId = 114;
constexpr int offsetModeDialogId = 167;

// Controls of the main window (dialog 101).
namespace MainControl {
constexpr int clear = 1001;
constexpr int tileSizeCombo = 1003;
constexpr int up = 1004;
constexpr int left = 1005;
constexpr int right = 1006;
constexpr int extract = 1007; // "--->"
constexpr int down = 1008;
constexpr int flip = 1009;
constexpr int mirror = 1010;
constexpr int formatCombo = 1011;
constexpr int exportBmp = 1012;
constexpr int importBmp = 1013;
constexpr int cut = 1014;
constexpr int copy = 1015;
constexpr int paste = 1016;
constexpr int open = 1017;
constexpr int saveAs = 1018; // the "Save" button asks for a name
constexpr int insert = 1019; // "<---"
constexpr int scrollBar = 1020;
// Under the view, when more columns are asked for than fit: it scrolls them sideways.
constexpr int columnBar = 1030;
constexpr int gotoButton = 1022;
constexpr int status = 1023;
} // namespace MainControl

// Controls of the Layout Canvas (dialog 111).
namespace CanvasControl {
constexpr int clear = 1001;
constexpr int erase = 1002;
constexpr int edit = 1003;
constexpr int up = 1004;
constexpr int left = 1005;
constexpr int right = 1006;
constexpr int extract = 1007;
constexpr int down = 1008;
constexpr int insert = 1019;
} // namespace CanvasControl

// Controls of the Palette window (dialog 112): the line that names the picked entry.
namespace PaletteControl {
constexpr int status = 1023;
} // namespace PaletteControl

// Controls of the small dialogs (103, 107, 108, 113, 167).
namespace DialogControl {
constexpr int ok = 1;
constexpr int cancel = 2;
constexpr int hiRom = 1005;    // offset-mode dialog
constexpr int homepage = 1018; // About box
constexpr int edit = 1021;     // the text field of 103, 108, 167; the e-mail line of 107
constexpr int first = 1024;    // "Standard Hex" / "Snes - 512 bytes"
constexpr int second = 1025;   // "LoROM (SNES)" / "Custom Offset:"
constexpr int count = 1026;    // the number of colours of 113
} // namespace DialogControl

// Command identifiers of menu 106, accelerator table 108 and the buttons that share them.
namespace Command {
constexpr int exitButton = 1; // IDOK: the action of Exit
constexpr int cancel = 2;     // IDCANCEL: ignored
constexpr int extract = 40003;
constexpr int about = 40004;
constexpr int importBmp = 40006;
constexpr int exportBmp = 40007;
constexpr int exit = 40008;
constexpr int copy = 40009;
constexpr int help = 40011;
constexpr int mirror = 40012;
constexpr int flip = 40013;
constexpr int shiftUp = 40014;
constexpr int shiftDown = 40015;
constexpr int shiftRight = 40016;
constexpr int shiftLeft = 40017;
constexpr int insert = 40019;
constexpr int jump = 40020;
constexpr int revert = 40022;
constexpr int open = 40023;
constexpr int close = 40024;
constexpr int save = 40025;
constexpr int cut = 40027;
constexpr int paste = 40028;
constexpr int clear = 40029;
constexpr int saveAs = 40030;
// The cursor and page keys carry identifiers of their own that no menu item has, so a grayed
// menu item never blocks them.
constexpr int keyCursorRight = 40033;
constexpr int keyCursorLeft = 40034;
constexpr int keyCursorUp = 40035;
constexpr int keyCursorDown = 40036;
constexpr int keyPageDown = 40037;
constexpr int keyPageUp = 57664;
constexpr int recentFilePlaceholder = 40039; // "IDM_MRU"
constexpr int recentFileFirst = 40039;       // slot 1
constexpr int recentFileLast = 40047;        // slot 9
constexpr int toggleCanvas = 40049;
constexpr int cursorUp = 40050;
constexpr int cursorLeft = 40051;
constexpr int cursorRight = 40052;
constexpr int cursorDown = 40053;
constexpr int pageUp = 40054;
constexpr int pageDown = 40055;
constexpr int insertFromCanvas = 40056;
constexpr int offsetMode = 40057;
constexpr int extractToCanvas = 40058;
constexpr int undo = 40059;
constexpr int redo = 40060;
constexpr int togglePalette = 40061;
constexpr int loadPalette = 40062;
constexpr int paletteFromFile = 40063;
constexpr int savePalette = 40064;
constexpr int zoomIn = 40065;
constexpr int zoomOut = 40066;
constexpr int actualSize = 40067;
constexpr int viewColumns = 40068;
constexpr int orderRowByRow = 40069; // the four "&Tile Order" items, in the order of TileOrder
constexpr int orderPairs = 40070;
constexpr int orderBlocks2x2 = 40071;
constexpr int orderBlocks4x4 = 40072;
constexpr int tileGrid = 40073;
constexpr int viewHome = 40074; // Ctrl+Home and Ctrl+End: keys of no menu item
constexpr int viewEnd = 40075;
} // namespace Command

// Positions in menu 106.
namespace MenuIndex {
constexpr int file = 0;
constexpr int edit = 1;
constexpr int offset = 2;
constexpr int image = 3;
constexpr int options = 4;
constexpr int view = 5;
constexpr int help = 6;
constexpr int recentFiles = 14; // inside "&File"
} // namespace MenuIndex

} // namespace tess::resources
