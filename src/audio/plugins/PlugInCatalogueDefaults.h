// Completes one expansion of the plug-in catalogue table: every row macro
// the expansion did not define expands to nothing.
#ifndef QV_PLUGIN
#define QV_PLUGIN(...)
#endif
#ifndef QV_PARAM
#define QV_PARAM(...)
#endif
#ifndef QV_ATTRIBUTES
#define QV_ATTRIBUTES(C)
#endif
#ifndef QV_EVENTS
#define QV_EVENTS(C)
#endif
#ifndef QV_EVENT
#define QV_EVENT(...)
#endif
#ifndef QV_EVENTS_END
#define QV_EVENTS_END(C)
#endif
#ifndef QV_EVENTPARAMS
#define QV_EVENTPARAMS(C, E)
#endif
#ifndef QV_EVENTPARAMS_END
#define QV_EVENTPARAMS_END(C, E)
#endif
#ifndef QV_ENUM
#define QV_ENUM(C, E, display)
#endif
#ifndef QV_ENUMMEMBER
#define QV_ENUMMEMBER(...)
#endif
#ifndef QV_ENUM_END
#define QV_ENUM_END(C, E)
#endif
#ifndef QV_CHANNELMAP
#define QV_CHANNELMAP(...)
#endif
#ifndef QV_PLUGIN_END
#define QV_PLUGIN_END(C)
#endif
