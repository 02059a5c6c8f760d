// Conversions between the game's small value types and script values.
#pragma once

class FytValue;

class FytConvert {
public:
    struct tVec2 {
        int x, y;
    };
    struct tDPDObject {
        tVec2 pos;
        float dist;
        int roll;
        bool isValid;
    };

    static void To_int(FytValue* value, int& out);
    static FytValue* From_int(const int& value);
    static FytValue* From_float(const float& value);
    static FytValue* From_bool(const bool& value);
    // From the members "x" and "y".
    static void To_tVec2(FytValue* value, tVec2& out);
    static FytValue* From_tVec2(const tVec2& value);
    // {"pos": {"x", "y"}, "dist", "roll", "isValid"}, set in that order.
    static FytValue* From_tDPDObject(const tDPDObject& value);
};
