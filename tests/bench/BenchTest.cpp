// Proves the Wine bench: windows from templates, message boxes a test can
// read and close, and the sound devices of the PulseAudio null sink.
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include "win/MessageBoxCatcher.h"

namespace {

// Builds one dialog template both ways: EchoDialog serves a modeless window that the test reads
// and destroys, EndAtOnce a modal one that must end itself because DialogBoxParamA blocks until
// then. The message box test blocks likewise and depends on the catcher to answer. The mixer test
// looks up the speakers line of device 0 and also requires a recording device.
INT_PTR CALLBACK EchoDialog(HWND dlg, UINT msg, WPARAM, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    SetDlgItemTextA(dlg, 1001, reinterpret_cast<const char*>(lParam));
    return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK EndAtOnce(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) {
    // Posted rather than sent, so the dialog ends from its own message loop after initialisation;
    // the 42 then proves that the WM_COMMAND branch ran.
    PostMessageA(dlg, WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  if (msg == WM_COMMAND) {
    EndDialog(dlg, 42);
    return TRUE;
  }
  return FALSE;
}

TEST(Bench, DialogFromResourceTemplate) {
  HWND dlg = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(200), nullptr, EchoDialog,
                                reinterpret_cast<LPARAM>("hello"));
  ASSERT_NE(dlg, nullptr);
  char text[32] = {};
  GetDlgItemTextA(dlg, 1001, text, sizeof text);
  EXPECT_STREQ(text, "hello");
  char caption[32] = {};
  GetWindowTextA(dlg, caption, sizeof caption);
  EXPECT_STREQ(caption, "Bench");
  DestroyWindow(dlg);

  EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(200), nullptr, EndAtOnce, 0), 42);
}

TEST(Bench, MessageBoxIsReadAndClosed) {
  // Must exist before the MessageBoxA call, which does not return until its box is answered.
  MessageBoxCatcher catcher(IDOK);
  EXPECT_EQ(MessageBoxA(nullptr, "Error load DLL", "FM", MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL), IDOK);
  ASSERT_EQ(catcher.Boxes().size(), 1u);
  EXPECT_EQ(catcher.Boxes()[0].caption, "FM");
  EXPECT_EQ(catcher.Boxes()[0].text, "Error load DLL");
}

TEST(Bench, MixerListsItsSpeakersDestination) {
  ASSERT_GE(mixerGetNumDevs(), 1u);
  HMIXER mixer = nullptr;
  ASSERT_EQ(mixerOpen(&mixer, 0, 0, 0, MIXER_OBJECTF_MIXER), MMSYSERR_NOERROR);
  MIXERLINEA line = {};
  line.cbStruct = sizeof line;
  // With the COMPONENTTYPE flag this field is the search key, and the call fills in the rest of
  // the line, including the name checked below.
  line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
  EXPECT_EQ(mixerGetLineInfoA(reinterpret_cast<HMIXEROBJ>(mixer), &line,
                              MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE),
            MMSYSERR_NOERROR);
  EXPECT_STREQ(line.szName, "Master Volume");
  mixerClose(mixer);
  EXPECT_GE(waveInGetNumDevs(), 1u);
}

}  // namespace
