// The device's in-process COM classes. CoCreateInstance finds a class here by
// its CLSID and calls its factory with the requested interface.
//
// Areas of the layer that serve a class (the PIM store's CLSID_Application,
// the imaging factory) register it from a function listed in
// RegisterBuiltInComClasses (BuiltInComClasses.cpp), so that the class is
// there before the first CoCreateInstance even though nothing else refers to
// the area's code. Tests may register classes of their own.
#pragma once

#include <functional>

#include "platform/ole.h"

namespace pal {

// Creates a new object and returns it through `object` with one reference for
// `iid`; E_NOINTERFACE (and a null object) when it has no such interface.
using ComClassFactory = std::function<HRESULT(REFIID iid, void** object)>;

// False when the class is registered already (the first registration stays).
bool RegisterComClass(REFCLSID clsid, ComClassFactory factory);
// False when the class was not registered.
bool UnregisterComClass(REFCLSID clsid);
// The factory of a class, or an empty function.
ComClassFactory FindComClass(REFCLSID clsid);

// Registers the device's own classes; runs once, before the first lookup.
void RegisterBuiltInComClasses();

}  // namespace pal
