// Preprocessor helpers that expand the event table: walking a field list and
// choosing code by field kind, properties and action.
#pragma once

// Turns rows of the event table into code by token pasting: a field count, kind letter, property
// tag or action tag is joined to a macro name, and the macro so named supplies the text. EV_EACH
// and EV_LIST count the fields, then peel them off one at a time and hand each to a per-field
// macro. That macro decides by kind letter what the field adds to the place being generated, which
// may be nothing.
#define EV_CAT_(a, b) a##b
// The extra level lets the arguments expand before ## joins them. With EV_CAT_ alone, EV_NARGS
// would be pasted as a name and not as the number it yields.
#define EV_CAT(a, b) EV_CAT_(a, b)
// The arguments push the descending numbers to the right, so N lands on their count: 3 fields fill
// places 1 to 3, the numbers 16 to 4 fill places 4 to 16, and N is 3. This holds for 1 to 16
// arguments; an empty list also counts as 1.
#define EV_NARGS_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, N, ...) N
#define EV_NARGS(...) EV_NARGS_(__VA_ARGS__, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1)

// EV_EACH(m, (k, T, n), ...): m(k, T, n) for each field, one after another.
#define EV_EACH(m, ...) EV_CAT(EV_EACH_, EV_NARGS(__VA_ARGS__))(m, __VA_ARGS__)
#define EV_EACH_1(m, a) m a
// Each field brings its own parentheses, so writing m before it forms a call: (S, int, x), (P,
// float, y) becomes m(S, int, x) m(P, float, y). Allowing a 17th field needs a new level here and
// in EV_LIST, and a longer EV_NARGS.
#define EV_EACH_2(m, a, ...) m a EV_EACH_1(m, __VA_ARGS__)
#define EV_EACH_3(m, a, ...) m a EV_EACH_2(m, __VA_ARGS__)
#define EV_EACH_4(m, a, ...) m a EV_EACH_3(m, __VA_ARGS__)
#define EV_EACH_5(m, a, ...) m a EV_EACH_4(m, __VA_ARGS__)
#define EV_EACH_6(m, a, ...) m a EV_EACH_5(m, __VA_ARGS__)
#define EV_EACH_7(m, a, ...) m a EV_EACH_6(m, __VA_ARGS__)
#define EV_EACH_8(m, a, ...) m a EV_EACH_7(m, __VA_ARGS__)
#define EV_EACH_9(m, a, ...) m a EV_EACH_8(m, __VA_ARGS__)
#define EV_EACH_10(m, a, ...) m a EV_EACH_9(m, __VA_ARGS__)
#define EV_EACH_11(m, a, ...) m a EV_EACH_10(m, __VA_ARGS__)
#define EV_EACH_12(m, a, ...) m a EV_EACH_11(m, __VA_ARGS__)
#define EV_EACH_13(m, a, ...) m a EV_EACH_12(m, __VA_ARGS__)
#define EV_EACH_14(m, a, ...) m a EV_EACH_13(m, __VA_ARGS__)
#define EV_EACH_15(m, a, ...) m a EV_EACH_14(m, __VA_ARGS__)
#define EV_EACH_16(m, a, ...) m a EV_EACH_15(m, __VA_ARGS__)

// EV_LIST(m, fields...): the same, separated by commas.
#define EV_LIST(m, ...) EV_CAT(EV_LIST_, EV_NARGS(__VA_ARGS__))(m, __VA_ARGS__)
#define EV_LIST_1(m, a) m a
// The comma stands between fields and never after the last, so the result fits a parameter or
// argument list.
#define EV_LIST_2(m, a, ...) m a, EV_LIST_1(m, __VA_ARGS__)
#define EV_LIST_3(m, a, ...) m a, EV_LIST_2(m, __VA_ARGS__)
#define EV_LIST_4(m, a, ...) m a, EV_LIST_3(m, __VA_ARGS__)
#define EV_LIST_5(m, a, ...) m a, EV_LIST_4(m, __VA_ARGS__)
#define EV_LIST_6(m, a, ...) m a, EV_LIST_5(m, __VA_ARGS__)
#define EV_LIST_7(m, a, ...) m a, EV_LIST_6(m, __VA_ARGS__)
#define EV_LIST_8(m, a, ...) m a, EV_LIST_7(m, __VA_ARGS__)
#define EV_LIST_9(m, a, ...) m a, EV_LIST_8(m, __VA_ARGS__)
#define EV_LIST_10(m, a, ...) m a, EV_LIST_9(m, __VA_ARGS__)
#define EV_LIST_11(m, a, ...) m a, EV_LIST_10(m, __VA_ARGS__)
#define EV_LIST_12(m, a, ...) m a, EV_LIST_11(m, __VA_ARGS__)
#define EV_LIST_13(m, a, ...) m a, EV_LIST_12(m, __VA_ARGS__)
#define EV_LIST_14(m, a, ...) m a, EV_LIST_13(m, __VA_ARGS__)
#define EV_LIST_15(m, a, ...) m a, EV_LIST_14(m, __VA_ARGS__)
#define EV_LIST_16(m, a, ...) m a, EV_LIST_15(m, __VA_ARGS__)

// Properties.
#define EV_PROPS_P0 0u
#define EV_PROPS_P1 1u
#define EV_PROPS_P3 3u
#define EV_PROPS_P7 7u
// For each property tag just one of EV_IF_FIRE and EV_IF_NOFIRE keeps its text: P0 keeps the
// second, and the tags with bit 0 set (1, 3 and 7) keep the first.
#define EV_IF_FIRE_P0(...)
#define EV_IF_FIRE_P1(...) __VA_ARGS__
#define EV_IF_FIRE_P3(...) __VA_ARGS__
#define EV_IF_FIRE_P7(...) __VA_ARGS__
#define EV_IF_NOFIRE_P0(...) __VA_ARGS__
#define EV_IF_NOFIRE_P1(...)
#define EV_IF_NOFIRE_P3(...)
#define EV_IF_NOFIRE_P7(...)

// Actions: the hooks an event class declares and where they are called.
#define EV_DECL_NONE
#define EV_DECL_PERFORM void OnPerform();
#define EV_DECL_CTOR void OnConstruct();
#define EV_DECL_BOTH void OnConstruct(); void OnPerform();
#define EV_ONCTOR_NONE
#define EV_ONCTOR_PERFORM
#define EV_ONCTOR_CTOR OnConstruct();
#define EV_ONCTOR_BOTH OnConstruct();
#define EV_ONDTOR_NONE
// The perform hook is emitted only through the ONDTOR macros and the construct hook only through
// the ONCTOR ones, so BOTH yields one call in each place.
#define EV_ONDTOR_PERFORM OnPerform();
#define EV_ONDTOR_CTOR
#define EV_ONDTOR_BOTH OnPerform();

// Fields.
#define EV_MEMBER(k, T, n) T n;
#define EV_PARAM(k, T, n) T n##_
// The leading comma means another initialiser must already stand before the first field.
#define EV_INIT(k, T, n) , n(n##_)
#define EV_EMBED(k, T, n) EV_EMBED_##k(n)
#define EV_EMBED_P(n)
#define EV_EMBED_S(n)
#define EV_EMBED_K(n)
#define EV_EMBED_D(n)
#define EV_EMBED_W(n)
// The only kind that embeds anything: the text goes in with its terminator, so "abc" takes 4
// bytes, and the member is then pointed at what EmbedField returns. Null text is passed with
// length 0 and is not measured.
#define EV_EMBED_E(n) n = static_cast<const char*>(EmbedField(0, n, n != nullptr ? bStrLen(n) + 1 : 0));
#define EV_SREC(k, T, n) EV_SREC_##k(T, n)
#define EV_SREC_P(T, n)
#define EV_SREC_D(T, n)
#define EV_SREC_W(T, n)
#define EV_SREC_S(T, n) T n;
#define EV_SREC_E(T, n) T n;
#define EV_SREC_K(T, n) T n;
#define EV_FIREARG(k, T, n) EV_FIREARG_##k(n)
#define EV_FIREARG_S(n) record->n
#define EV_FIREARG_E(n) record->n
#define EV_FIREARG_K(n) record->n
// Kind D reads the member of the field's name from `dynamic`, while W passes `dynamic` whole. Kind
// P has no form here, so a field of that kind cannot be used in a fire argument list.
#define EV_FIREARG_D(n) dynamic.n
#define EV_FIREARG_W(n) dynamic
#define EV_DESC(k, T, n) EV_DESC_##k(T, n)
#define EV_DESC_P(T, n)
#define EV_DESC_D(T, n)
#define EV_DESC_W(T, n)
// Descriptions exist for the same three kinds that EV_SREC stores, so both follow the same field
// order. The trailing comma suits EV_EACH, not EV_LIST.
#define EV_DESC_S(T, n) {EventSys::FieldTypeKey<T>::value, EventSys::ConstHash32(#n), EventSys::FieldTypeKey<T>::textProperties, sizeof(T)},
#define EV_DESC_E(T, n) {EventSys::kFieldType_Text, EventSys::ConstHash32(#n), 0x3, sizeof(T)},
#define EV_DESC_K(T, n) {EventSys::kFieldType_GKey, EventSys::ConstHash32(#n), 0, sizeof(T)},
