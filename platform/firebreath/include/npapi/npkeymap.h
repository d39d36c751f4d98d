/* The fixed key map of a browser that shows its pages without an X display: the key events it
 * sends a windowless plug-in carry no display, and their key codes mean the key symbols of this
 * table (key code 8 is the first row). Not part of the published interface: both the browser
 * stand-in and the plug-in read key codes through it, and a browser with a display is read
 * through Xlib instead. Each key also has its Windows virtual-key code, which the plug-in's
 * framework passes on. Plain C. */
#ifndef GAVRONA_NPAPI_NPKEYMAP_H
#define GAVRONA_NPAPI_NPKEYMAP_H

#include <X11/X.h>
#include <X11/keysym.h>

#ifdef __cplusplus
extern "C"
{
#endif

    typedef struct _NPKeyMapRow
    {
        KeySym keysym;
        unsigned int windowsKey;
    } NPKeyMapRow;

    /* The key code of the first row; X key codes start here. */
#define NPKEYMAP_FIRST_KEYCODE 8u

    static const NPKeyMapRow NPKeyMapRows[] = {
        {XK_BackSpace, 0x08},   {XK_Tab, 0x09},        {XK_Return, 0x0D},      {XK_KP_Enter, 0x0D},
        {XK_Shift_L, 0x10},     {XK_Shift_R, 0x10},    {XK_Control_L, 0x11},   {XK_Control_R, 0x11},
        {XK_Alt_L, 0x12},       {XK_Alt_R, 0x12},      {XK_Pause, 0x13},       {XK_Caps_Lock, 0x14},
        {XK_Escape, 0x1B},      {XK_space, 0x20},      {XK_Page_Up, 0x21},     {XK_Page_Down, 0x22},
        {XK_End, 0x23},         {XK_Home, 0x24},       {XK_Left, 0x25},        {XK_Up, 0x26},
        {XK_Right, 0x27},       {XK_Down, 0x28},       {XK_Insert, 0x2D},      {XK_Delete, 0x2E},
        {XK_KP_0, 0x60},        {XK_KP_1, 0x61},       {XK_KP_2, 0x62},        {XK_KP_3, 0x63},
        {XK_KP_4, 0x64},        {XK_KP_5, 0x65},       {XK_KP_6, 0x66},        {XK_KP_7, 0x67},
        {XK_KP_8, 0x68},        {XK_KP_9, 0x69},       {XK_KP_Multiply, 0x6A}, {XK_KP_Add, 0x6B},
        {XK_KP_Subtract, 0x6D}, {XK_KP_Decimal, 0x6E}, {XK_KP_Divide, 0x6F},   {XK_F1, 0x70},
        {XK_F2, 0x71},          {XK_F3, 0x72},         {XK_F4, 0x73},          {XK_F5, 0x74},
        {XK_F6, 0x75},          {XK_F7, 0x76},         {XK_F8, 0x77},          {XK_F9, 0x78},
        {XK_F10, 0x79},         {XK_F11, 0x7A},        {XK_F12, 0x7B},         {XK_Num_Lock, 0x90},
        {XK_Scroll_Lock, 0x91},
    };

#define NPKEYMAP_ROWS (sizeof(NPKeyMapRows) / sizeof(NPKeyMapRows[0]))
    /* After the rows: the letters a to z, then the digits 0 to 9. */
#define NPKEYMAP_LETTERS_KEYCODE (NPKEYMAP_FIRST_KEYCODE + NPKEYMAP_ROWS)
#define NPKEYMAP_DIGITS_KEYCODE (NPKEYMAP_LETTERS_KEYCODE + 26u)

    /* The key symbol of a key code of the map; NoSymbol for a code outside it. */
    static inline KeySym NPKeyMap_KeysymOf(unsigned int keycode)
    {
        if (keycode >= NPKEYMAP_FIRST_KEYCODE && keycode < NPKEYMAP_LETTERS_KEYCODE)
        {
            return NPKeyMapRows[keycode - NPKEYMAP_FIRST_KEYCODE].keysym;
        }
        if (keycode >= NPKEYMAP_LETTERS_KEYCODE && keycode < NPKEYMAP_DIGITS_KEYCODE)
        {
            return XK_a + (keycode - NPKEYMAP_LETTERS_KEYCODE);
        }
        if (keycode >= NPKEYMAP_DIGITS_KEYCODE && keycode < NPKEYMAP_DIGITS_KEYCODE + 10u)
        {
            return XK_0 + (keycode - NPKEYMAP_DIGITS_KEYCODE);
        }
        return NoSymbol;
    }

    /* The Windows virtual-key code of a key symbol (letters of either case by their upper-case
     * character, digits by theirs); 0 for a key the map does not know. */
    static inline unsigned int NPKeyMap_WindowsKeyOf(KeySym keysym)
    {
        unsigned int i;
        for (i = 0; i < NPKEYMAP_ROWS; ++i)
        {
            if (NPKeyMapRows[i].keysym == keysym)
            {
                return NPKeyMapRows[i].windowsKey;
            }
        }
        if (keysym >= XK_a && keysym <= XK_z)
        {
            return (unsigned int)('A' + (keysym - XK_a));
        }
        if ((keysym >= XK_A && keysym <= XK_Z) || (keysym >= XK_0 && keysym <= XK_9))
        {
            return (unsigned int)keysym;
        }
        return 0;
    }

    /* The key code of the map's first key of a Windows virtual-key code; 0 when none has it. */
    static inline unsigned int NPKeyMap_KeycodeOf(unsigned int windowsKey)
    {
        unsigned int i;
        for (i = 0; i < NPKEYMAP_ROWS; ++i)
        {
            if (NPKeyMapRows[i].windowsKey == windowsKey)
            {
                return NPKEYMAP_FIRST_KEYCODE + i;
            }
        }
        if (windowsKey >= 'A' && windowsKey <= 'Z')
        {
            return NPKEYMAP_LETTERS_KEYCODE + (windowsKey - 'A');
        }
        if (windowsKey >= '0' && windowsKey <= '9')
        {
            return NPKEYMAP_DIGITS_KEYCODE + (windowsKey - '0');
        }
        return 0;
    }

#ifdef __cplusplus
}
#endif

#endif
