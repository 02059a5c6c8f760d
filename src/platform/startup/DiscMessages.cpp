// The disc-error screen's messages in the nine game languages.
#include "platform/startup/ConsoleShell.h"

namespace {

// Holds the disc screen's texts as a fixed table with a row for each language and a column for
// each message, and hands out pointers into it. DVDErrorTask picks the column from the drive
// state, or column 5 while the game is loading again, and copies the text before showing it. The
// texts are constant data, so callers neither free nor change them.
typedef const char16_t* Row[6];

// Index: 0 cover open, 1 no disc, 2 wrong disc (all three the insert-disc
// message), 3 retry, 4 fatal error, 5 loading.
#define INSERT_EN u"Please insert the Midnight Gridlock Game Disc."
// Shared by the two English rows; the other rows spell out their own retry text, and the two
// French ones differ.
#define RETRY_EN u"The disc could not be read. Refer to the Wii Operations Manual for details."
#define INSERT_FR u"Veuillez ins\u00e9rer le disque de jeu Midnight Gridlock."
#define INSERT_DE u"Bitte lege die Midnight Gridlock-Spiel-Disc ein."
#define INSERT_IT u"Inserisci il disco di gioco di Midnight Gridlock."
#define INSERT_ES u"Inserta el disco de juego de Midnight Gridlock."
#define INSERT_NL u"Plaats de Midnight Gridlock-speldisk."
#define INSERT_JA u"Midnight Gridlock\u306e\u30c7\u30a3\u30b9\u30af\u3092\u5165\u308c\u3066\u304f\u3060\u3055\u3044\u3002"

// Rows are picked directly by the language's enum value, so their order must follow the enum. Each
// loading text must end in three dots, because the task blanks up to three units from its end, and
// must stay below 16 units to fit the task's buffer; the longest, "Caricamento...", has 14.
const Row s_OpenCover_ErrorText[9] = {
    // ENGLISH
    {INSERT_EN, INSERT_EN, INSERT_EN, RETRY_EN,
     u"An error has occurred.\n\nPress the Eject Button, remove the disc, and turn off the power to the console. "
     u"Please read the Wii Operations Manual for further instructions.",
     u"Loading..."},
    // ENGLISH_EUROPE
    {INSERT_EN, INSERT_EN, INSERT_EN, RETRY_EN,
     u"An error has occurred.\n\nPress the EJECT Button, remove the Game Disc, and turn the power off. Please read "
     u"the Wii Operations Manual for more information.",
     u"Loading..."},
    // FRENCH
    {INSERT_FR, INSERT_FR, INSERT_FR,
     u"Impossible de lire le disque. Veuillez vous r\u00e9f\u00e9rer au mode d'emploi de la console Wii.",
     u"Une erreur est survenue.\n\nAppuyez sur le bouton d'\u00e9jection, retirez le disque et \u00e9teignez la "
     u"console. Veuillez vous r\u00e9f\u00e9rer au mode d'emploi de la console Wii.",
     u"Chargement..."},
    // FRENCH_EUROPE
    {INSERT_FR, INSERT_FR, INSERT_FR,
     u"Impossible de lire le disque. Veuillez consulter le mode d'emploi Wii.",
     u"Une erreur est survenue.\n\nAppuyez sur le bouton EJECT, retirez le disque de jeu et \u00e9teignez la "
     u"console. Veuillez consulter le mode d'emploi Wii.",
     u"Chargement..."},
    // GERMAN
    {INSERT_DE, INSERT_DE, INSERT_DE,
     u"Die Disc konnte nicht gelesen werden. Weitere Informationen findest du in der Wii-Bedienungsanleitung.",
     u"Ein Fehler ist aufgetreten.\n\nDr\u00fccke den Auswurfknopf, entnimm die Disc und schalte die Konsole aus. "
     u"Weitere Informationen findest du in der Wii-Bedienungsanleitung.",
     u"L\u00e4dt..."},
    // ITALIAN
    {INSERT_IT, INSERT_IT, INSERT_IT,
     u"Impossibile leggere il disco. Per maggiori informazioni consulta il manuale di istruzioni della console Wii.",
     u"Si \u00e8 verificato un errore.\n\nPremi il pulsante EJECT, estrai il disco e spegni la console. Per maggiori "
     u"informazioni consulta il manuale di istruzioni della console Wii.",
     u"Caricamento..."},
    // SPANISH
    {INSERT_ES, INSERT_ES, INSERT_ES,
     u"No se puede leer el disco. Consulta el manual de instrucciones de la consola Wii.",
     u"Se ha producido un error.\n\nPulsa el bot\u00f3n de expulsi\u00f3n, retira el disco y apaga la consola. "
     u"Consulta el manual de instrucciones de la consola Wii.",
     u"Cargando..."},
    // DUTCH
    {INSERT_NL, INSERT_NL, INSERT_NL,
     u"De disk kan niet worden gelezen. Raadpleeg de Wii-handleiding voor meer informatie.",
     u"Er is een fout opgetreden.\n\nDruk op de EJECT-knop, verwijder de disk en zet de console uit. Raadpleeg de "
     u"Wii-handleiding voor meer informatie.",
     u"Laden..."},
    // JAPANESE
    {INSERT_JA, INSERT_JA, INSERT_JA,
     u"\u30c7\u30a3\u30b9\u30af\u3092\u8aad\u3081\u307e\u305b\u3093\u3067\u3057\u305f\u3002",
     u"\u30a8\u30e9\u30fc\u304c\u767a\u751f\u3057\u307e\u3057\u305f\u3002",
     u"Loading..."},
};

}  // namespace

// Gives a valid text for whatever numbers come in. A language outside the range falls back to
// English with the index kept.
const unsigned short* DVDErrorMessage(eLanguages language, int index) {
    if (language < eLANGUAGE_ENGLISH || language > eLANGUAGE_JAPANESE || index < 0 || index > 5) language = eLANGUAGE_ENGLISH;
    // A bad index has already switched the language to English above, so German with index 9 gives
    // the English "Loading...".
    if (index < 0 || index > 5) index = 5;
    // The literals are made of 16-bit units, which the callers read as unsigned short up to the
    // terminating zero.
    return reinterpret_cast<const unsigned short*>(s_OpenCover_ErrorText[language][index]);
}
