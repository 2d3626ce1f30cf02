/*
 * Selects objects into a DC and undoes that on destruction, unless no selection succeeded.
 */
#include "utilities/SelectGuard.h"

CSelectGuard::CSelectGuard(HDC dc, HGDIOBJ object) : dc_(dc) { Select(object); }

CSelectGuard::~CSelectGuard() {
    if (previous_) SelectObject(dc_, previous_);
}

void CSelectGuard::Select(HGDIOBJ object) {
    if (!dc_ || !object) return;
    const HGDIOBJ replaced = SelectObject(dc_, object);
    // A second call gets back the guard's own earlier object, which must not replace the original.
    if (!previous_) previous_ = replaced;
}
