// CSelectGuard: one GDI object (a pen, brush, font or bitmap) selected into
// a DC for a scope; the object it replaced is selected back when the guard
// goes, on every way out of the scope.
//
// Division of labour with CDCState: a CDCState is bound to a DC for a whole
// paint and puts back everything the DC held when it was bound (objects,
// background colour and mode) when it lets go, so a painter it was handed
// may select freely and leave things selected. A CSelectGuard serves one
// selection inside a scope (a measurement, a line drawn with its own pen, a
// bitmap selected into a memory DC to be drawn into): the DC holds what it
// held before as soon as the scope ends, whoever else is bound to it.
//
// Regions are not selected but copied into the DC (SelectObject gives back
// a region kind, not the previous object): they take no guard.
#pragma once

#include "platform/gdi.h"

class CSelectGuard {
public:
    // Selects `object` into `dc`; a null object or DC selects nothing.
    CSelectGuard(HDC dc, HGDIOBJ object);
    ~CSelectGuard();
    CSelectGuard(const CSelectGuard&) = delete;
    CSelectGuard& operator=(const CSelectGuard&) = delete;

    // Selects another object of the same kind: the object the guard puts
    // back stays the one the first selection replaced.
    void Select(HGDIOBJ object);
    // A selection was made (SelectObject gave back what it replaced).
    bool Selected() const { return previous_ != nullptr; }
    // Leaves the selection in place for good: the DC's own state (a
    // CDCState bound to it) is to put it back.
    void Keep() { previous_ = nullptr; }

private:
    HDC dc_;
    HGDIOBJ previous_ = nullptr;  // put back by the destructor; null: nothing to put back
};
