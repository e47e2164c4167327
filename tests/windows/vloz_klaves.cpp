// SPDX-License-Identifier: MIT
// Puts one press of the key "x" into the input of the console it runs in, as a key pressed while another program
// is still writing: the console keeps it until a program reads its input. A helper of the pause test of the
// Windows console (pauza_test.py). Exit status 0 when the key is there.
#include <windows.h>

int main() {
  INPUT_RECORD klaves[2] = {};
  for (int k = 0; k < 2; ++k) {
    klaves[k].EventType = KEY_EVENT;
    klaves[k].Event.KeyEvent.bKeyDown = k == 0 ? TRUE : FALSE;  // pressed, then released
    klaves[k].Event.KeyEvent.wRepeatCount = 1;
    klaves[k].Event.KeyEvent.wVirtualKeyCode = 'X';
    klaves[k].Event.KeyEvent.uChar.UnicodeChar = L'x';
  }
  DWORD zapisane = 0;
  return WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), klaves, 2, &zapisane) != 0 && zapisane == 2 ? 0 : 1;
}
