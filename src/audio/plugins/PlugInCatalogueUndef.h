// Ends one expansion of the plug-in catalogue table.
#undef QV_PLUGIN
#undef QV_PARAM
#undef QV_ATTRIBUTES
#undef QV_EVENTS
#undef QV_EVENT
#undef QV_EVENTS_END
#undef QV_EVENTPARAMS
#undef QV_EVENTPARAMS_END
#undef QV_ENUM
#undef QV_ENUMMEMBER
#undef QV_ENUM_END
#undef QV_CHANNELMAP
#undef QV_PLUGIN_END
