// A test that loads its own attribute database starts with none, as it does
// in a process of its own: the database an earlier test in the same process
// left loaded is set aside while this lives and put back after.
#pragma once

#include "attrib/Database.h"

class DatabaseAside {
public:
    DatabaseAside() : mOther(Attrib::Database::sThis) { Attrib::Database::sThis = nullptr; }
    ~DatabaseAside() { Attrib::Database::sThis = mOther; }
    DatabaseAside(const DatabaseAside&) = delete;
    DatabaseAside& operator=(const DatabaseAside&) = delete;

private:
    Attrib::Database* mOther;
};
