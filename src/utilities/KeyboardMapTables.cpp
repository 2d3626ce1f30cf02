/*
 * Keeps the process's single set of tables, all zero until a caller fills it.
 */
#include "utilities/KeyboardMapTables.h"

CKeyboardMapTables& KeyboardMapTables() {
    static CKeyboardMapTables tables{};
    return tables;
}
