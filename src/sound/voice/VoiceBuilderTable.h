// Every voice-builder patch the game owns, as one table: the patch classes,
// their registries and voice wrappers (VoiceBuilderPatches.h) are all
// expanded from these lists, so names, types and chain positions stay in
// step with the patch files on the disc.
//
//   VB_PATCHES(X)            X(Name) per patch, in registry and load order
//   VB_VOICES_<Name>(V)      V(Voice) per voice, in mVoices order; the wrapper
//                            is <Voice>VoiceWrapper, the controller "<Voice>"
//   VB_ACCESSORS_<Voice>(A)  A(PlugIn, position): Get<PlugIn>Plugin()
//   VB_PLUGINS_<Name>(K)     K(class) per plug-in kind the voices use
//   VB_PARAMS_<Name>(P)      P(Member, "name in the file", type) per cached
//                            handle, in member order: <Member>_Handle
//   VB_SETTERS_<Name>(S)     S(Setter, Member): Setter(float) writes Member
#pragma once

// Each name here needs its own VOICES, PLUGINS, PARAMS and SETTERS list, and each voice an
// ACCESSORS list, even an empty one, because the class macros paste the name onto all of them.
// X(Music), for example, yields MusicVoiceWrapper, Music_Registry and Music_Patch.
#define VB_PATCHES(X)                                                                                        \
    X(Global) X(VidorivSndPlayer) X(VidorivSlickoPlayer) X(DefaultQumsHwSamplePlayer) X(DefaultQumsSwSamplePlayer) \
    X(EngineSubmix) X(EngineSubmixLow) X(Music) X(StreamPlayer) X(SplicerHw)

// Global: the master bus and the two reverbs sent to it.
#define VB_VOICES_Global(V) V(Master) V(ReverbEnvironment) V(ReverbTunnel)
// The wrapper is MasterVoiceWrapper, where GetSubMixPlugin reads position 0 and GetDacPlugin
// position 1.
#define VB_ACCESSORS_Master(A) A(SubMix, 0) A(Dac, 1)
// An empty list still produces a wrapper carrying the voice name, but without plug-in accessors.
// The reverb sends are reached through the two gain setters below instead.
#define VB_ACCESSORS_ReverbEnvironment(A)
#define VB_ACCESSORS_ReverbTunnel(A)
// One list serves all three voices, and a kind appears once however many instances there are: Send
// is listed once for two send targets. A new kind must be a class visible in
// VoiceBuilderPatches.cpp, so its header has to be included there.
#define VB_PLUGINS_Global(K) K(SubMix) K(Dac) K(ReverbModel1) K(MatrixPanner) K(Send)
// The suffix keeps repeated names apart, as with the three Mute entries. A member is the file name
// with each space or dash replaced by an underscore, so "Gain - Front Left DA585102" becomes
// Gain___Front_Left_DA585102. The quoted string is what the lookup uses; a typo there leaves the
// handle empty without an error.
#define VB_PARAMS_Global(P)                                                                      \
    P(Mute_27C13BCD, "Mute 27C13BCD", TYPE_INT)                                                  \
    P(Mute_Output_E7FC20C5, "Mute Output E7FC20C5", TYPE_FLOAT)                                  \
    P(Output_Channels_847A1EA7, "Output Channels 847A1EA7", TYPE_INT)                            \
    P(Mode_187F1D83, "Mode 187F1D83", TYPE_FLOAT)                                                \
    P(Sample_rate_4C2081EC, "Sample rate 4C2081EC", TYPE_FLOAT)                                  \
    P(Output_Channels_00B11EAF, "Output Channels 00B11EAF", TYPE_INT)                            \
    P(Mute_10CA086C, "Mute 10CA086C", TYPE_INT)                                                  \
    P(Mute_Output_DFB8AE42, "Mute Output DFB8AE42", TYPE_FLOAT)                                  \
    P(Reverb_time_73EDC2C8, "Reverb time 73EDC2C8", TYPE_FLOAT)                                  \
    P(Space_size_34E456AA, "Space size 34E456AA", TYPE_FLOAT)                                    \
    P(Brightness_211C90E7, "Brightness 211C90E7", TYPE_FLOAT)                                    \
    P(Output_Channels_482BAFED, "Output Channels 482BAFED", TYPE_INT)                            \
    P(Gain___Front_Left_DA585102, "Gain - Front Left DA585102", TYPE_FLOAT)                      \
    P(Gain___Front_Right_FC00792C, "Gain - Front Right FC00792C", TYPE_FLOAT)                    \
    P(Gain___Rear_Left_E08634DA, "Gain - Rear Left E08634DA", TYPE_FLOAT)                        \
    P(Gain___Rear_Right_9F9B1B90, "Gain - Rear Right 9F9B1B90", TYPE_FLOAT)                      \
    P(Output_Channels_37D7136C, "Output Channels 37D7136C", TYPE_INT)                            \
    P(Gain_388FC69D, "Gain 388FC69D", TYPE_FLOAT)                                                \
    P(Send_Target_034D2CAA, "Send Target 034D2CAA", TYPE_STRING32)                               \
    P(Mute_6AB2258D, "Mute 6AB2258D", TYPE_INT)                                                  \
    P(Mute_Output_BC8DE815, "Mute Output BC8DE815", TYPE_FLOAT)                                  \
    P(Reverb_time_A0266F3C, "Reverb time A0266F3C", TYPE_FLOAT)                                  \
    P(Space_size_4CDC6BFE, "Space size 4CDC6BFE", TYPE_FLOAT)                                    \
    P(Brightness_65709515, "Brightness 65709515", TYPE_FLOAT)                                    \
    P(Output_Channels_53D49ABF, "Output Channels 53D49ABF", TYPE_INT)                            \
    P(Maximum_Space_Size_1F49E0B6, "Maximum Space Size 1F49E0B6", TYPE_FLOAT)                    \
    P(Gain___Rear_Left_4D393A9D, "Gain - Rear Left 4D393A9D", TYPE_FLOAT)                        \
    P(Gain___Rear_Right_3598A062, "Gain - Rear Right 3598A062", TYPE_FLOAT)                      \
    P(Output_Channels_929893DE, "Output Channels 929893DE", TYPE_INT)                            \
    P(Gain_2494FE68, "Gain 2494FE68", TYPE_FLOAT)                                                \
    P(Send_Target_8F7C477F, "Send Target 8F7C477F", TYPE_STRING32)
// Match these by suffix, not by order: the tunnel's gain, 388FC69D, comes earlier in the parameter
// list than the environment's, 2494FE68, although ReverbEnvironment is the earlier voice. Swapping
// the two would still compile and would send each level to the other reverb.
#define VB_SETTERS_Global(S) \
    S(Set_ReverbTunnel_Send_Gain, Gain_388FC69D) S(Set_ReverbEnvironment_Send_Gain, Gain_2494FE68)

// VidorivSndPlayer: an engine sample stream into the engine sub-mix.
#define VB_VOICES_VidorivSndPlayer(V) V(VidorivSndPlayer)
// Positions are places in the chain, not a running count of this list. Position 1 has no accessor,
// so the send stays at 2; closing the gap would make GetSendEngineSubmixPlugin return the wrong
// plug-in.
#define VB_ACCESSORS_VidorivSndPlayer(A) A(SndPlayer1, 0) A(SendEngineSubmix, 2)
// The send is registered under its class, Send, while its accessor is named SendEngineSubmix. The
// two lists are not required to use the same names.
#define VB_PLUGINS_VidorivSndPlayer(K) K(SndPlayer1) K(Resample) K(Send)
// Pitch and Gain are cached as handles only; with the setter list empty, the patch class offers no
// method that writes them.
#define VB_PARAMS_VidorivSndPlayer(P)                                     \
    P(Mute_E59ADCE5, "Mute E59ADCE5", TYPE_INT)                           \
    P(Mute_Output_2ADC4E82, "Mute Output 2ADC4E82", TYPE_FLOAT)           \
    P(Output_Channels_CC6039D9, "Output Channels CC6039D9", TYPE_INT)     \
    P(Max_queue_requests_F179990B, "Max queue requests F179990B", TYPE_FLOAT) \
    P(Pitch_9A39597F, "Pitch 9A39597F", TYPE_FLOAT)                       \
    P(Gain_AC76FA90, "Gain AC76FA90", TYPE_FLOAT)                         \
    P(Send_Target_4C764851, "Send Target 4C764851", TYPE_STRING32)
// The list must exist although it is empty. The patch class always expands VB_SETTERS_ plus the
// name, and an undefined macro would leave a stray call in the class body that does not compile.
#define VB_SETTERS_VidorivSndPlayer(S)

// VidorivSlickoPlayer: a granular engine player into the engine sub-mix.
#define VB_VOICES_VidorivSlickoPlayer(V) V(VidorivSlickoPlayer)
// Same layout as VidorivSndPlayer: the source at 0, the send at 2, and nothing exposed for
// position 1.
#define VB_ACCESSORS_VidorivSlickoPlayer(A) A(SlickoPlayer, 0) A(SendEngineSubmix, 2)
#define VB_PLUGINS_VidorivSlickoPlayer(K) K(SlickoPlayer) K(Resample) K(Send)
// The type goes only to the handle lookup. Slk file ptr is a TYPE_POINTER parameter, yet its
// handle field has the same C++ type as the float ones, so the compiler will not catch a float
// setter attached to it.
#define VB_PARAMS_VidorivSlickoPlayer(P)                              \
    P(Mute_0BA327AA, "Mute 0BA327AA", TYPE_INT)                       \
    P(Mute_Output_A72E2A42, "Mute Output A72E2A42", TYPE_FLOAT)       \
    P(Frequency_A4D341C5, "Frequency A4D341C5", TYPE_FLOAT)           \
    P(Shuffle_width_7488687F, "Shuffle width 7488687F", TYPE_FLOAT)   \
    P(Output_Channels_EC878140, "Output Channels EC878140", TYPE_INT) \
    P(Slk_file_ptr_BDAA7A9E, "Slk file ptr BDAA7A9E", TYPE_POINTER)   \
    P(Pitch_048E6D0A, "Pitch 048E6D0A", TYPE_FLOAT)                   \
    P(Gain_0CFE17A4, "Gain 0CFE17A4", TYPE_FLOAT)                     \
    P(Send_Target_519E34AD, "Send Target 519E34AD", TYPE_STRING32)
#define VB_SETTERS_VidorivSlickoPlayer(S)

// DefaultQumsHwSamplePlayer: a sound-module sample on a hardware voice.
#define VB_VOICES_DefaultQumsHwSamplePlayer(V) V(DefaultQumsHwSamplePlayer)
// Here the positions have no gap, and both registered kinds have an accessor.
#define VB_ACCESSORS_DefaultQumsHwSamplePlayer(A) A(HwPlayer, 0) A(HwPan2D, 1)
#define VB_PLUGINS_DefaultQumsHwSamplePlayer(K) K(HwPlayer) K(HwPan2D)
// Two Output Channels entries sit side by side in this patch; only the suffix tells their handles
// apart.
#define VB_PARAMS_DefaultQumsHwSamplePlayer(P)                        \
    P(Priority_C8BF7FC4, "Priority C8BF7FC4", TYPE_FLOAT)             \
    P(Mute_571D2F3F, "Mute 571D2F3F", TYPE_INT)                       \
    P(Mute_Output_ED25542A, "Mute Output ED25542A", TYPE_FLOAT)       \
    P(Output_Channels_63F1C3A1, "Output Channels 63F1C3A1", TYPE_INT) \
    P(Pan_angle_3EDE17CC, "Pan angle 3EDE17CC", TYPE_FLOAT)           \
    P(Output_Channels_0E21B439, "Output Channels 0E21B439", TYPE_INT)
// Expands to a method taking a float and writing it through Priority_C8BF7FC4_Handle. The software
// patch has its own priority parameter with another suffix, so the two setters are not
// interchangeable.
#define VB_SETTERS_DefaultQumsHwSamplePlayer(S) S(Set_DefaultQumsHwSamplePlayer_Voice_Priority, Priority_C8BF7FC4)

// DefaultQumsSwSamplePlayer: a sound-module sample on a software voice.
#define VB_VOICES_DefaultQumsSwSamplePlayer(V) V(DefaultQumsSwSamplePlayer)
// Position 4 is left out, so the panner is at 5 and the send at 6. These six accessors correspond
// to the plug-ins that SwSamplePlayer::Initialize takes; its seventh, sendWet, has no counterpart
// here, which is the case where it may be null.
#define VB_ACCESSORS_DefaultQumsSwSamplePlayer(A) \
    A(SndPlayer1, 0) A(Resample, 1) A(HighPassIir2, 2) A(LowPassIir2, 3) A(Pan2D1, 5) A(SendMaster, 6)
// Gain has no accessor but still has to be listed: the registry covers the kinds the voice uses,
// not just those the game code reaches.
#define VB_PLUGINS_DefaultQumsSwSamplePlayer(K) \
    K(SndPlayer1) K(Resample) K(HighPassIir2) K(LowPassIir2) K(Gain) K(Pan2D1) K(Send)
// Pitch, send gain and filter settings are not cached for this patch, unlike the pitch and gain in
// StreamPlayer. The sample player holds pointers to the plug-ins themselves.
#define VB_PARAMS_DefaultQumsSwSamplePlayer(P)                        \
    P(Priority_D733686E, "Priority D733686E", TYPE_FLOAT)             \
    P(Mute_55028880, "Mute 55028880", TYPE_INT)                       \
    P(Mute_Output_6CA83595, "Mute Output 6CA83595", TYPE_FLOAT)       \
    P(Output_Channels_3D5B584D, "Output Channels 3D5B584D", TYPE_INT) \
    P(Pan_angle_396F97ED, "Pan angle 396F97ED", TYPE_FLOAT)           \
    P(Output_Channels_62E23B64, "Output Channels 62E23B64", TYPE_INT) \
    P(Send_Target_E8AEB5C4, "Send Target E8AEB5C4", TYPE_STRING32)
// The setter repeats the voice name, but only the second argument decides what is written: the
// float parameter Priority D733686E.
#define VB_SETTERS_DefaultQumsSwSamplePlayer(S) S(Set_DefaultQumsSwSamplePlayer_Voice_Priority, Priority_D733686E)

// EngineSubmix: the engine voices' bus with its harmonic peaking filter.
#define VB_VOICES_EngineSubmix(V) V(EngineSubmix)
// Only the sub-mix at the head of the chain is exposed; the filter, sends and panner get no
// accessor.
#define VB_ACCESSORS_EngineSubmix(A) A(SubMix, 0)
// One Send entry covers the three send targets listed below, since kinds are registered by class
// and not by instance.
#define VB_PLUGINS_EngineSubmix(K) K(SubMix) K(PeakingIir2) K(Send) K(Pan2D1)
// The four gains differ in role. Gain 2F40F6EA stands between Frequency and Q, with the filter
// settings, while BD729FE4, 8512C72F and 64B6F2EC each come right before a Send Target.
#define VB_PARAMS_EngineSubmix(P)                                     \
    P(Mute_95ABC1BF, "Mute 95ABC1BF", TYPE_INT)                       \
    P(Mute_Output_50F75BE7, "Mute Output 50F75BE7", TYPE_FLOAT)       \
    P(Output_Channels_FFD16D1B, "Output Channels FFD16D1B", TYPE_INT) \
    P(Frequency_9162D1AC, "Frequency 9162D1AC", TYPE_FLOAT)           \
    P(Gain_2F40F6EA, "Gain 2F40F6EA", TYPE_FLOAT)                     \
    P(Q_4CAC466B, "Q 4CAC466B", TYPE_FLOAT)                           \
    P(Gain_BD729FE4, "Gain BD729FE4", TYPE_FLOAT)                     \
    P(Send_Target_C41DB394, "Send Target C41DB394", TYPE_STRING32)    \
    P(Gain_8512C72F, "Gain 8512C72F", TYPE_FLOAT)                     \
    P(Send_Target_D5848D44, "Send Target D5848D44", TYPE_STRING32)    \
    P(Pan_angle_B15B3C9C, "Pan angle B15B3C9C", TYPE_FLOAT)           \
    P(Output_Channels_6E20C729, "Output Channels 6E20C729", TYPE_INT) \
    P(Gain_64B6F2EC, "Gain 64B6F2EC", TYPE_FLOAT)                     \
    P(Send_Target_6B00149F, "Send Target 6B00149F", TYPE_STRING32)
#define VB_SETTERS_EngineSubmix(S)

// EngineSubmixLow: the low-detail engine bus with its high-pass filter.
#define VB_VOICES_EngineSubmixLow(V) V(EngineSubmixLow)
// Matches EngineSubmix in exposing just the sub-mix at 0, but the generated wrapper is a separate
// class, so a pointer to one wrapper cannot stand in for the other.
#define VB_ACCESSORS_EngineSubmixLow(A) A(SubMix, 0)
#define VB_PLUGINS_EngineSubmixLow(K) K(SubMix) K(HighPassIir2) K(Send) K(Pan2D1)
// There is no Q here, and each of the three gains is followed by its Send Target. None of the
// suffixes match those of EngineSubmix, so handles cannot be shared between the two buses.
#define VB_PARAMS_EngineSubmixLow(P)                                  \
    P(Mute_D10EE25C, "Mute D10EE25C", TYPE_INT)                       \
    P(Mute_Output_454E6569, "Mute Output 454E6569", TYPE_FLOAT)       \
    P(Output_Channels_64DA5193, "Output Channels 64DA5193", TYPE_INT) \
    P(Frequency_ED43CFFC, "Frequency ED43CFFC", TYPE_FLOAT)           \
    P(Gain_4A7ECA0D, "Gain 4A7ECA0D", TYPE_FLOAT)                     \
    P(Send_Target_6859FBEC, "Send Target 6859FBEC", TYPE_STRING32)    \
    P(Gain_8EBD89B8, "Gain 8EBD89B8", TYPE_FLOAT)                     \
    P(Send_Target_ADC3A54C, "Send Target ADC3A54C", TYPE_STRING32)    \
    P(Pan_angle_D811F5E6, "Pan angle D811F5E6", TYPE_FLOAT)           \
    P(Output_Channels_DD8F8163, "Output Channels DD8F8163", TYPE_INT) \
    P(Gain_CE7D47E7, "Gain CE7D47E7", TYPE_FLOAT)                     \
    P(Send_Target_50DB0726, "Send Target 50DB0726", TYPE_STRING32)
#define VB_SETTERS_EngineSubmixLow(S)

// Music: one sample-player chain per music voice.
#define VB_VOICES_Music(V) V(Music)
// Of the whole chain only the sample player at position 0 can be fetched; the other kinds are
// registered without an accessor.
#define VB_ACCESSORS_Music(A) A(SndPlayer1, 0)
#define VB_PLUGINS_Music(K) K(SndPlayer1) K(Resample) K(Pause) K(LowPassIir2) K(Gain) K(Pan2D1) K(VuMeter) K(Send)
// Sample position and Sample length are TYPE_DOUBLE, so they must not be given a setter from the
// table, which writes floats. The angle is called Source Front angle here, not Pan angle as in the
// sample-player patches.
#define VB_PARAMS_Music(P)                                                        \
    P(Mute_298EECD9, "Mute 298EECD9", TYPE_INT)                                   \
    P(Mute_Output_4671C24E, "Mute Output 4671C24E", TYPE_FLOAT)                   \
    P(Current_request_9476A6F2, "Current request 9476A6F2", TYPE_FLOAT)           \
    P(Sample_position_75C1E593, "Sample position 75C1E593", TYPE_DOUBLE)          \
    P(Sample_length_47A284B4, "Sample length 47A284B4", TYPE_DOUBLE)              \
    P(Output_Channels_040B30B0, "Output Channels 040B30B0", TYPE_INT)             \
    P(Max_queue_requests_0BB9962B, "Max queue requests 0BB9962B", TYPE_FLOAT)     \
    P(Pitch_AD85BD6A, "Pitch AD85BD6A", TYPE_FLOAT)                               \
    P(Output_Channels_3C95AA7B, "Output Channels 3C95AA7B", TYPE_INT)             \
    P(Pause_control_591B02C5, "Pause control 591B02C5", TYPE_FLOAT)               \
    P(Frequency_FDF2EE40, "Frequency FDF2EE40", TYPE_FLOAT)                       \
    P(Gain_3516C2F4, "Gain 3516C2F4", TYPE_FLOAT)                                 \
    P(Source_Front_angle_7FB9E7FF, "Source Front angle 7FB9E7FF", TYPE_FLOAT)     \
    P(Output_Channels_B9251219, "Output Channels B9251219", TYPE_INT)             \
    P(Gain_BBC8AB9B, "Gain BBC8AB9B", TYPE_FLOAT)                                 \
    P(Send_Target_A2C41269, "Send Target A2C41269", TYPE_STRING32)
#define VB_SETTERS_Music(S)

// StreamPlayer: one stereo disc stream with its pitch and gain.
#define VB_VOICES_StreamPlayer(V) V(StreamPlayer)
#define VB_ACCESSORS_StreamPlayer(A) A(SndPlayer1, 0)
// SndPlayer1, Resample and Send also appear in other patches' lists. Each registry names
// everything its own patch needs, so removing a kind here because another patch has it would break
// that independence.
#define VB_PLUGINS_StreamPlayer(K) K(SndPlayer1) K(Resample) K(Send)
// Has a TYPE_DOUBLE Sample position like Music, but no Sample length handle.
#define VB_PARAMS_StreamPlayer(P)                                         \
    P(Mute_9342DD8D, "Mute 9342DD8D", TYPE_INT)                           \
    P(Mute_Output_4B6A6AB1, "Mute Output 4B6A6AB1", TYPE_FLOAT)           \
    P(Sample_position_0A680858, "Sample position 0A680858", TYPE_DOUBLE)  \
    P(Output_Channels_A6BF683E, "Output Channels A6BF683E", TYPE_INT)     \
    P(Pitch_D094A16B, "Pitch D094A16B", TYPE_FLOAT)                       \
    P(Gain_3FE4F692, "Gain 3FE4F692", TYPE_FLOAT)                         \
    P(Send_Target_20B14F06, "Send Target 20B14F06", TYPE_STRING32)
#define VB_SETTERS_StreamPlayer(S)

// SplicerHw: a splice sample on a hardware voice.
#define VB_VOICES_SplicerHw(V) V(SplicerHw)
// HwPan2D is registered but has no accessor, unlike in DefaultQumsHwSamplePlayer, where it is
// exposed at position 1.
#define VB_ACCESSORS_SplicerHw(A) A(HwPlayer, 0)
#define VB_PLUGINS_SplicerHw(K) K(HwPlayer) K(HwPan2D)
// Unlike the other hardware-voice patch, this one caches pause, pitch and gain handles, and it has
// no Priority parameter.
#define VB_PARAMS_SplicerHw(P)                                            \
    P(Mute_952BBC9C, "Mute 952BBC9C", TYPE_INT)                           \
    P(Mute_Output_55BE42C7, "Mute Output 55BE42C7", TYPE_FLOAT)           \
    P(Pause_control_2C797D09, "Pause control 2C797D09", TYPE_FLOAT)       \
    P(Pitch_1DD7E440, "Pitch 1DD7E440", TYPE_FLOAT)                       \
    P(Gain_8B96BE6A, "Gain 8B96BE6A", TYPE_FLOAT)                         \
    P(Output_Channels_A0436F12, "Output Channels A0436F12", TYPE_INT)     \
    P(Pan_angle_25F3A150, "Pan angle 25F3A150", TYPE_FLOAT)               \
    P(Output_Channels_FB634A3D, "Output Channels FB634A3D", TYPE_INT)
#define VB_SETTERS_SplicerHw(S)
