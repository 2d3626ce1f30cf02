// Windows, messages, input, menus, dialogs and the system's metrics and
// parameters of the device.
#pragma once

#include "platform/types.h"

// ---------------------------------------------------------------------------
// System metrics and parameters (the emulated screen and device, from the
// profile; usable before main)
// ---------------------------------------------------------------------------
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
int GetSystemMetrics(int index);

constexpr UINT SPI_GETPLATFORMTYPE = 257;
constexpr UINT SPI_GETOEMINFO = 258;
// SPI_GETPLATFORMTYPE and SPI_GETOEMINFO copy the text into `param`, whose
// size in bytes is `uiParam`; FALSE with ERROR_INSUFFICIENT_BUFFER when the
// text and its terminator do not fit.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, PVOID param, UINT winIni);
inline constexpr auto& SystemParametersInfo = SystemParametersInfoW;

// Display modes: the device only answers orientation queries.
constexpr DWORD DM_DISPLAYORIENTATION = 0x00800000;
constexpr DWORD DM_DISPLAYQUERYORIENTATION = 0x01000000;
constexpr DWORD DMDO_0 = 0;
constexpr DWORD DMDO_90 = 1;
constexpr DWORD DMDO_180 = 2;
constexpr DWORD DMDO_270 = 4;
constexpr DWORD CDS_TEST = 0x2;
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_BADMODE = -2;
constexpr LONG DISP_CHANGE_BADPARAM = -5;
struct DEVMODEW {
    WCHAR dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength;
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    WCHAR dmFormName[32];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmDisplayOrientation;
};
typedef DEVMODEW* LPDEVMODEW;
typedef DEVMODEW DEVMODE;
// With CDS_TEST and DM_DISPLAYQUERYORIENTATION, reports in
// dmDisplayOrientation the orientations the screen supports besides DMDO_0.
LONG ChangeDisplaySettingsEx(LPCWSTR deviceName, LPDEVMODEW mode, HWND window, DWORD flags, LPVOID param);

// ---------------------------------------------------------------------------
// Windows (the window manager)
// ---------------------------------------------------------------------------
BOOL IsWindow(HWND window);
int GetWindowTextLengthW(HWND window);
int GetWindowTextW(HWND window, LPWSTR buffer, int bufferMax);
inline constexpr auto& GetWindowTextLength = GetWindowTextLengthW;
inline constexpr auto& GetWindowText = GetWindowTextW;
