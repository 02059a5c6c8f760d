// Clears the row macros of ControlInterfaces.def after an expansion.
// No include guard: it is read after every expansion.
#undef TREL_PROJECT
#undef TREL_PROJECT_DIRECT
#undef TREL_PROJECT_END
#undef TREL_CLASS
#undef TREL_CLASS_NOCTOR
#undef TREL_CLASS_HANDLE
#undef TREL_FUNCTION_HANDLE
#undef TREL_GLOBAL_HANDLE
#undef TREL_GLOBAL
