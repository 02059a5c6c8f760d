// Ends one expansion of the message catalogue: include after each
// "events/messages/MessageTable.def" that defined the row macros.
#undef DUDAZA_MESSAGE0
#undef DUDAZA_MESSAGE1
#undef DUDAZA_MESSAGE2
#undef DUDAZA_MESSAGE3
#undef DUDAZA_MESSAGE4
#undef DUDAZA_MESSAGE5
