// What the option schema takes from the rest of the application when it
// registers its keys: the view manager's order table, the application font
// cache's face and the installed font families, the Images folder, the
// device and its screen.
//
// The application fills this from its members before RegisterKeys. Until
// those members exist the defaults below stand in, each with the value the
// program's own defaults give (marked with what it waits for).
#pragma once

#include <vector>

#include "platform/types.h"
#include "utilities/CeString.h"
#include "utilities/ResourceIds.h"

class CDeviceInfo;

struct CAppViewChoice {
    int viewId;
    UINT nameStringId;  // the view's name text by number, when `name` is empty
    CeString name;
};

struct CAppOptionSources {
    // The view manager's order table, every entry (switched-off views too),
    // in table order, and its text form (CViewManager::ExportOrder and
    // FormatOrder); the application fills both. Without it (the schema on
    // its own), the program's default order, Today, Agenda, Week, Month,
    // Tasks, Contacts and Search.
    std::vector<CAppViewChoice> views = {{2, IDS_VIEW_TODAY, CeString()},  {1, IDS_VIEW_AGENDA, CeString()},
                                         {3, IDS_VIEW_WEEK, CeString()},   {6, IDS_VIEW_MONTH, CeString()},
                                         {8, IDS_VIEW_TASKS, CeString()},  {9, IDS_VIEW_CONTACTS, CeString()},
                                         {11, IDS_VIEW_SEARCH, CeString()}};
    CeString viewOrderText = u"2,1,3,6,8,9,11";

    // The application font cache's face and the font-family list. Waits for
    // the font cache: the device's system face.
    CeString fontFace = u"Tahoma";
    std::vector<CeString> fontFamilies = {u"Tahoma"};

    // The Images folder, ending with a backslash (CApplication::GetFolder).
    CeString imagesFolder = u"\\Program Files\\Palvero\\Images\\";

    // The screen's dots per inch. Waits for GetDeviceCaps(LOGPIXELSX): the
    // application passes the device's.
    int screenDpi = 96;

    // The application's device information; null: the schema asks a
    // CDeviceInfo of its own.
    CDeviceInfo* deviceInfo = nullptr;
};
