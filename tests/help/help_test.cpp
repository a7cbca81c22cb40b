// The help pages: the rows and the highlighted pieces of every page in both
// languages, and the keys that page through the short and the detailed help.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "help/help.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "shell/game_state.h"
#include "shell/main_program.h"
#include "tests/support/fixture.h"

namespace qv {
namespace {

using testsupport::padded;
using testsupport::rowUtf8;

// The 25 rows of a page as they appear on the screen (UTF-8).
using Zeilen = std::vector<std::string>;

// Expected rows are compared in full against the screen, so each page needs exactly 25 entries,
// with empty strings standing in for blank rows. Trailing blanks are left out, because padded is
// applied before the comparison. Raw strings let the rows contain quotation marks unescaped.
// KURZ_DE names the highlighted pieces by row number, here rows 1, 16 and 17, so text moved to
// another row has to be moved there too. The menu test compares against the same vector.
const Zeilen KURZ_D = {
    R"~(                            ***  Spielregeln !  ***)~",
    R"~(  Quorvandelmist beruht auf einem alten Ratespiel für zwei Personen, das mit)~",
    R"~(Papier und Bleistift gespielt wird: Der Codierer denkt sich einen geheimen Code)~",
    R"~(aus, ursprünglich vier verschiedene Ziffern, und der Codebrecher sucht ihn.)~",
    R"~(  Diese Computerversion nimmt zu den Ziffern die Buchstaben hinzu. Sie wählen)~",
    R"~(den Zeichensatz, die Länge des Codes (2 bis 9 Zeichen) und ob sich Zeichen im)~",
    R"~(Code wiederholen dürfen.)~",
    R"~(  Der Codebrecher schlägt nacheinander Codes vor. Auf jeden Vorschlag antwortet)~",
    R"~(der Codierer mit zwei Zahlen: P ist die Zahl der Positionen, in denen Vorschlag)~",
    R"~(und Code übereinstimmen, Z die Zahl der weiteren Zeichen, die beide an anderen)~",
    R"~(Positionen gemeinsam haben. Beispiel: Code abc, Vorschlag acd => P=1, Z=1, denn)~",
    R"~(das a steht an derselben Stelle, das c an einer anderen. Der Code ist gefunden,)~",
    R"~(sobald P gleich seiner Länge ist.)~",
    R"~(  Der Computer kann raten oder den Code vorgeben, als Schiedsrichter zwei)~",
    R"~(Personen gegeneinander spielen lassen oder beide Seiten selbst übernehmen.)~",
    R"~(Mit "Esc" brechen Sie ein Spiel ab; rät der Computer zu lange, so zwingt ihn)~",
    R"~("F4" zu einer baldigen Entscheidung.)~",
    R"~(  Ein Leerzeichen ("*") in einem Vorschlag stimmt mit keinem Zeichen überein;)~",
    R"~(so lassen sich unvollständige Codes raten. Es steht Ihnen frei, das zu erlauben)~",
    R"~(oder zu verbieten. (z.B. abc - a*b => 1 Position + 1 Zeichen.))~",
    R"~(  Schließlich wählen Sie zwischen einem festen und einem variablen Code. Ein)~",
    R"~(fester Code bleibt vom ersten bis zum letzten Versuch derselbe. Einen variablen)~",
    R"~(Code darf der Codierer ändern, solange er zu allen bisherigen Antworten passt;)~",
    R"~(so hält er möglichst viele Codes offen und erschwert das Raten nach Kräften.)~",
    R"~(  Die genaue Spielanleitung (Menüpunkt 7) erklärt alles an Beispielen.)~",
};

// The example follows the rule printed above it: 2934 and 2473 agree only in the leading 2, so
// P=1, and they share 4 and 3 at other positions, so Z=2. SPIEL_DE highlights rows 1, 8 and 18.
// Row 1 must also stay centred, because a test of its own measures the blanks on both sides.
const Zeilen SEITE1_D = {
    R"~(          Das alte Zahlenratespiel und sein Brettspiel mit Farbsteckern)~",
    R"~(  Das Spiel stammt aus einer Zeit, in der man es zu zweit mit Papier und)~",
    R"~(Bleistift spielte. Der eine Spieler, der Codierer, denkt sich einen geheimen)~",
    R"~(Code aus; der andere, der Codebrecher, versucht ihn mit möglichst wenigen)~",
    R"~(Versuchen zu erraten.)~",
    R"~(  Aus dem Papierspiel wurde später ein Brettspiel, in dem farbige Stecker an)~",
    R"~(die Stelle der Ziffern treten.)~",
    R"~(                         Spielverlauf (Quorvandelmist):)~",
    R"~(  Der Codierer wählt (meist) 4 verschiedene Ziffern aus 0 bis 9 und hält die)~",
    R"~(so gebildete Zahl geheim. Der Codebrecher schlägt nacheinander Kombinationen)~",
    R"~(aus ebenso vielen Ziffern vor. Der Codierer antwortet auf jeden Vorschlag mit)~",
    R"~(zwei Zahlen:)~",
    R"~(  P ist die Zahl der Positionen, an denen Vorschlag und Geheimzahl dieselbe)~",
    R"~(    Ziffer haben.)~",
    R"~(  Z ist die Zahl der weiteren Ziffern, die beide gemeinsam haben, jedoch an)~",
    R"~(    verschiedenen Positionen.)~",
    R"~(  Das Spiel endet, sobald P gleich der Zahl der Stellen ist.)~",
    R"~(      Beispiel:)~",
    R"~(          2934 und)~",
    R"~(          2473)~",
    R"~(      stimmen nur in der ersten Position (2) überein.          => P=1.)~",
    R"~(      Außerdem haben beide Kombinationen)~",
    R"~(      einmal die Ziffer 4 und einmal die Ziffer 3 gemeinsam.   => Z=1+1=2.)~",
    R"~(  Aus den Antworten grenzt der Codebrecher die möglichen Lösungen durch)~",
    R"~(logisches Denken ein und sucht die Geheimzahl mit möglichst wenigen Versuchen.)~",
};

// Two worked values have to stay right when this text is edited. The arc from y to b wraps around
// after z and holds 14 characters. For the solution acab and the guess *a*b, the b matches in
// position 4 (P=1) and the a occurs elsewhere (Z=1), while the two stars match nothing.
const Zeilen SEITE2_D = {
    R"~(             Die vorliegende wesentlich erweiterte Computerversion:)~",
    R"~(  Ein Spiel verläuft wie beim Originalspiel. Der Computer kann dabei jede der)~",
    R"~(beiden Rollen übernehmen: Er rät einen Code, den Sie sich ausgedacht haben,)~",
    R"~(oder er gibt einen Code vor, den Sie raten. Ebenso kann er als Schiedsrichter)~",
    R"~(zwei Personen gegeneinander spielen lassen oder gegen sich selbst spielen.)~",
    R"~()~",
    R"~(                        Unterschiede zum Originalspiel:)~",
    R"~(  Zu den Ziffern kommen die Buchstaben hinzu: Die Zeichen 0,1,...,9,a,b,...,z)~",
    R"~(bilden einen Ring, in dem auf z wieder 0 folgt. Den erlaubten Zeichensatz)~",
    R"~(schneiden Sie als Bogen aus diesem Ring heraus, indem Sie sein kleinstes und)~",
    R"~(sein größtes Zeichen angeben.)~",
    R"~(Beispiel: Kleinstes Zeichen: y.)~",
    R"~(          Größtes Zeichen  : b. => Zeichensatz: y,z,0,1,2,3,4,5,6,7,8,9,a,b.)~",
    R"~(  Die Länge der Zeichenkombination (Code) beträgt 2,3,4,5,6,7,8 oder 9.)~",
    R"~(  Außerdem legen Sie fest, ob innerhalb eines Codes Wiederholungen von)~",
    R"~(Zeichen erlaubt sind, ob also ein Zeichen mehrfach vorkommen darf.)~",
    R"~(  Der Codebrecher darf auch unvollständige Codes raten, wenn Sie die Frage)~",
    R"~("Sind Leerzeichen erlaubt?" mit Ja beantworten. Ein Leerzeichen geben Sie)~",
    R"~(mit der Leertaste oder mit "*" ein; es erscheint als "*" und stimmt mit keinem)~",
    R"~(Zeichen überein. Eine noch leere Position des Codes wird als "." angezeigt.)~",
    R"~(  Mit Leerzeichen lassen sich einzelne Positionen gezielt prüfen, ohne dass)~",
    R"~(andere Zeichen die Antwort verfälschen.)~",
    R"~()~",
    R"~(          Beispiel: Die Lösung lautet  : acab)~",
    R"~(                    Der Codebrecher rät: *a*b  => P=1, Z=1.)~",
};

// The walkthrough can be checked by hand. Against the guess ba, the codes aa and bb both give P=1,
// Z=0, ab gives P=0, Z=2, and ba itself gives P=2, Z=0. The answer P=1, Z=0 therefore keeps two
// codes open and the others one each. The second guess bb then gets P=0, Z=0, which leaves only
// aa.
const Zeilen SEITE3_D = {
    R"~(  Sie wählen, ob der Codebrecher einen festen zu ratenden Code sucht oder)~",
    R"~(gegen einen variablen Code spielt. Einen variablen Code darf der Codierer)~",
    R"~(während des Spiels ändern, solange der neue Code zu allen früheren Antworten)~",
    R"~(passt. So macht er das Rätsel so schwer wie möglich.)~",
    R"~()~",
    R"~(      Beispiel:)~",
    R"~(  Der Zeichensatz besteht aus a und b (kleinstes Zeichen a, größtes b),)~",
    R"~(  die Länge des Codes ist 2,)~",
    R"~(  Wiederholungen von Zeichen sind erlaubt,)~",
    R"~(  und der Code darf sich bis zum Schluss ändern.)~",
    R"~(  Möglich sind also die vier Codes)~",
    R"~(          aa, ab, ba und bb.)~",
    R"~()~",
    R"~(  Der Codebrecher rät als Erstes ba. Der Codierer hat drei mögliche Antworten:)~",
    R"~(  - P=2, Z=0: Der Code ist ba, und das Spiel ist sofort zu Ende.)~",
    R"~(  - P=0, Z=2: Der Code ist ab; der Codebrecher findet ihn im nächsten Versuch.)~",
    R"~(  - P=1, Z=0: Der Code ist aa oder bb; zwei Codes bleiben offen.)~",
    R"~(  Der Codierer wählt die dritte Antwort, denn sie lässt mehr Codes offen.)~",
    R"~(  Der Codebrecher versucht nun bb. Wäre bb der Code, so lautete die Antwort)~",
    R"~(  P=2, Z=0. Der Codierer entscheidet sich aber für aa und antwortet P=0, Z=0.)~",
    R"~(  Damit bleibt nur noch aa übrig: Der dritte Versuch aa bringt P=2, Z=0, und)~",
    R"~(  das Rätsel ist gelöst.)~",
    R"~()~",
    R"~(  Gegen einen festen Code hätte der Codebrecher mit etwas Glück schon im)~",
    R"~(  ersten oder zweiten Versuch gewonnen; so aber braucht er drei Versuche.)~",
};

const Zeilen SEITE4_D = {
    R"~(          Hier das Spiel noch einmal im Überblick:)~",
    R"~(          Nr.  Code  P  Z)~",
    R"~(           1    ba   1  0)~",
    R"~(           2    bb   0  0)~",
    R"~(           3    aa   2  0)~",
    R"~(          Lösung: aa   Anzahl der Versuche: 3)~",
    R"~()~",
    R"~(Raten Sie bei variabler Lösung und der Computer gibt die Lösung vor, so gilt:)~",
    R"~(  Die Antworten des Computers hängen allein von Ihren Versuchen ab: Dieselben)~",
    R"~(Versuche in derselben Reihenfolge erhalten stets dieselben Antworten. So können)~",
    R"~(Sie ein Spiel beliebig oft nachspielen und dabei andere Wege ausprobieren.)~",
    R"~(  Das gilt auch für ein Spiel, das der Computer gegen sich selbst gespielt hat:)~",
    R"~(Geben Sie seine Versuche ein, so erhalten Sie seine Antworten, und Sie können)~",
    R"~(jederzeit mit eigenen Versuchen davon abweichen.)~",
    R"~(  Der Computer antwortet dabei stets so, dass möglichst viele Codes offen)~",
    R"~(bleiben. Jede Antwort passt aber zu mindestens einem Code, so dass sich das)~",
    R"~(Rätsel immer lösen lässt.)~",
    R"~()~",
    R"~(Rät der Computer bei variabler Lösung, gibt sie aber auch selber vor, so gilt:)~",
    R"~(  Der Computer rät und schummelt dabei optimal: Als Codierer hält er stets die)~",
    R"~(meisten Codes offen. Das Spiel zeigt an, wie viele Versuche unter den)~",
    R"~(gewählten Bedingungen bei jeder möglichen Lösung höchstens nötig sind.)~",
    R"~(Geben Sie die Lösung vor, so prüft der Computer Ihre Antworten und nimmt)~",
    R"~(nur solche an, die zu gültigen Ergebnissen führen. Steht P oder Z schon fest,)~",
    R"~(trägt er den Wert sofort ein; ihn trotzdem einzutippen schadet nicht.)~",
};

// The English pages are goldens of their own, not row-by-row translations: row 2 is blank here but
// holds text in KURZ_D, and the second number of an answer is called S instead of Z. The
// highlighted keys still fall on rows 16 and 17.
const Zeilen KURZ_E = {
    R"~(                         ***  Rules of the game !  ***)~",
    R"~()~",
    R"~(  Quorvandelmist grew out of an old guessing game for two people, played with)~",
    R"~(pencil and paper: the encoder devises a secret code, originally of four)~",
    R"~(different digits, and the codebreaker tries to find it.)~",
    R"~(  This computer version adds the letters to the digits. You choose the set of)~",
    R"~(characters, the length of the code (2 to 9 characters) and whether characters)~",
    R"~(may repeat in the code.)~",
    R"~(  The codebreaker proposes one code after another. The encoder answers each)~",
    R"~(proposal with two numbers: P is the number of positions in which proposal and)~",
    R"~(code agree, S the number of further signs that both have in common in other)~",
    R"~(positions. Example: code abc, proposal acd => P=1, S=1, because the a stands)~",
    R"~(in the same place and the c in another one. The code is found when P equals)~",
    R"~(its length.)~",
    R"~(  The computer can guess or devise the code, referee two people playing against)~",
    R"~(each other, or take both sides itself. 'Esc'/'Escape' stops a game; when the)~",
    R"~(computer guesses too long, 'F4' forces it to decide soon.)~",
    R"~(  A vacant sign ('*') in a proposal matches no character, so that incomplete)~",
    R"~(codes can be guessed. You are free to allow or to forbid vacant signs while)~",
    R"~(guessing. (e.g.: abc - a*b => 1 position + 1 sign.))~",
    R"~(  Finally you choose between a fixed and a variable code. A fixed code stays)~",
    R"~(the same from the first trial to the last. The encoder may change a variable)~",
    R"~(code as long as it fits all earlier answers; so it keeps as many codes open as)~",
    R"~(it can and makes the riddle as hard as possible.)~",
    R"~(  The detailed instructions (menu item 7) explain everything with examples.)~",
};

// Blank rows 2 and 8 bring the shorter English text to 25 rows and push the second heading to row
// 9, where the German page has it in row 8. The row numbers in SPIEL_EN therefore cannot be copied
// from SPIEL_DE.
const Zeilen SEITE1_E = {
    R"~(       The old number guessing game and its board game with coloured pegs)~",
    R"~()~",
    R"~(  The game comes from a time when two people played it with pencil and paper.)~",
    R"~(One player, the encoder, devises a secret code; the other, the codebreaker,)~",
    R"~(tries to find it with as few trials as possible.)~",
    R"~(  Later the paper game became a board game, in which coloured pegs take the)~",
    R"~(place of the digits.)~",
    R"~()~",
    R"~(                               Course of the game:)~",
    R"~(  The encoder chooses (usually) 4 different digits from 0 to 9 and keeps the)~",
    R"~(number formed by them secret. The codebreaker proposes one combination of as)~",
    R"~(many digits after another. The encoder answers each proposal with two numbers:)~",
    R"~(  P is the number of positions in which proposal and secret number have the)~",
    R"~(    same digit.)~",
    R"~(  S is the number of further digits that both have in common, but in)~",
    R"~(    different positions.)~",
    R"~(  The game ends as soon as P equals the number of digits.)~",
    R"~(          Example:)~",
    R"~(              2934 and)~",
    R"~(              2473)~",
    R"~(          coincide only in the first position (2).   => P=1.)~",
    R"~(          Also both combinations have in common)~",
    R"~(          once the digit 4 and once the digit 3.     => S=1+1=2.)~",
    R"~(  From the answers the codebreaker narrows the possible solutions down by)~",
    R"~(logic, and so looks for the secret number with as few trials as possible.)~",
};

// The same examples as in SEITE2_D, laid out differently: the question about vacant signs stands
// in row 19 here and in row 18 there. Its row also contains the words "vacant signs" twice, once
// inside the quoted question and once after it, which matters for the order of the pieces in
// SPIEL_EN.
const Zeilen SEITE2_E = {
    R"~(               The present fundamentally improved computerversion:)~",
    R"~()~",
    R"~(  A game runs as in the original game. The computer can take either role: it)~",
    R"~(guesses a code that you have devised, or it devises a code that you guess. It)~",
    R"~(can also referee two people playing against each other, or play itself.)~",
    R"~()~",
    R"~()~",
    R"~(                       Differences to the original game:)~",
    R"~(  The letters are added to the digits: the characters 0,1,...,9,a,b,...,z form)~",
    R"~(a ring in which 0 follows z again. You cut the allowed character set out of)~",
    R"~(this ring as an arc by giving its first and its last character.)~",
    R"~(Example: First character: y.)~",
    R"~(         Last  character: b. => Set of characters: y,z,0,1,2,3,4,5,6,7,8,9,a,b.)~",
    R"~(  The length of the combination (the code) is one of)~",
    R"~(2,3,4,5,6,7,8 or 9.)~",
    R"~(  You also decide whether repetitions of characters are allowed in a code,)~",
    R"~(that is whether a character may occur in it more than once.)~",
    R"~(  The codebreaker may also guess incomplete codes if you answer the question)~",
    R"~('Are vacant signs allowed?' with yes. You type vacant signs with the space)~",
    R"~(bar or with '*'; they are shown as '*' and match no character. A position of)~",
    R"~(the code that is still empty is shown as '.'.)~",
    R"~(  With vacant signs you can test single positions without other characters)~",
    R"~(blurring the answer.)~",
    R"~(          Example: The answercode is      :  acab)~",
    R"~(                   The codebreaker guesses:  *a*b  => P=1, S=1.)~",
};

// The term "variable answer-code" breaks across rows 2 and 3. Pieces are searched within one row
// only, so SPIEL_EN lists it as two entries, and rewrapping this paragraph means changing them.
const Zeilen SEITE3_E = {
    R"~(  You choose whether the codebreaker has to find a fixed code or whether the)~",
    R"~(encoder may change its code in the course of the game. Such a variable)~",
    R"~(answer-code fits all earlier answers and makes the riddle as hard as possible.)~",
    R"~()~",
    R"~(      Example:)~",
    R"~(  The set of characters consists of a and b (first character a, last b),)~",
    R"~(  the length of the code is 2,)~",
    R"~(  repetitions of characters are allowed,)~",
    R"~(  and the code may change until the end.)~",
    R"~(  So there are four possible codes:)~",
    R"~(          aa, ab, ba and bb.)~",
    R"~()~",
    R"~()~",
    R"~(  The codebreaker's first guess is ba. The encoder has three possible answers:)~",
    R"~(  - P=2, S=0: the code is ba, and the game is over at once.)~",
    R"~(  - P=0, S=2: the code is ab; the codebreaker finds it with the next trial.)~",
    R"~(  - P=1, S=0: the code is aa or bb; two codes remain open.)~",
    R"~(  The encoder takes the third answer, because it leaves more codes open.)~",
    R"~(  Next the codebreaker tries bb. Were bb the code, the answer would be)~",
    R"~(  P=2, S=0. But the encoder decides for aa and answers P=0, S=0.)~",
    R"~(  Now only aa is left: the third trial aa gets P=2, S=0, and the riddle is)~",
    R"~(  solved.)~",
    R"~()~",
    R"~(  Against a fixed code the codebreaker might have won with the first or the)~",
    R"~(  second trial with a little luck; against this one it needs three trials.)~",
};

const Zeilen SEITE4_E = {
    R"~(          Here is a review of the game:)~",
    R"~()~",
    R"~(          No.  Code  P  S)~",
    R"~(           1    ba   1  0)~",
    R"~(           2    bb   0  0)~",
    R"~(           3    aa   2  0)~",
    R"~(          Solution: aa   Trials made: 3)~",
    R"~()~",
    R"~(If you guess and the computer devises an answer, that is not fixed:)~",
    R"~(  The computer's answers depend on nothing but your trials: the same trials in)~",
    R"~(the same order always get the same answers. So you can replay a game as often)~",
    R"~(as you like and try other ways through it.)~",
    R"~(  This also holds for a game that the computer played against itself: type in)~",
    R"~(its trials and you get its answers, and at any point you can go on with trials)~",
    R"~(of your own.)~",
    R"~(  The computer always answers so that as many codes as possible stay open. But)~",
    R"~(every answer fits at least one code, so the riddle can always be solved.)~",
    R"~()~",
    R"~(If the computer guesses and also devises an answer, that is not fixed:)~",
    R"~(  The computer guesses and cheats optimally: as encoder it always keeps the)~",
    R"~(most codes open. The game shows how many trials are needed at most under the)~",
    R"~(chosen conditions to find each possible code.)~",
    R"~(If you devise an answer, the computer checks your answers and accepts only)~",
    R"~(those that lead to valid results. A P or S that is forced it fills in at once;)~",
    R"~(typing it anyway does no harm.)~",
};
// The highlighted pieces of a row, in their order from the left.
struct Hervor {
  // Counted from 1 like the screen rows, so it belongs to index row - 1 of the golden.
  int row;
  // Written in UTF-8 and converted before the search. The order matters, because each piece is
  // looked for only behind the end of the one before it. Text that occurs in the row but is not
  // listed here must be in the standard attribute.
  std::vector<std::string> pieces;
};

// One expected screen: its text and the parts of it that stand out. The rows are held by pointer,
// so the menu test can name the same goldens without a copy; they are namespace-scope constants
// and outlive every Page.
struct Page {
  const Zeilen* rows;
  std::vector<Hervor> hervor;
};

using Hilfe = void (*)(uint8_t, uint8_t);

// Ties a help function to the screens it must show, in paging order, so that pages[p] is what
// appears after p steps forward from the start. The name is used only in the traces of failed
// checks.
struct Text {
  const char* name;
  // Called with the standard attribute first and the highlight second. Both are plain uint8_t, so
  // swapped arguments would compile and show up only in the attribute checks.
  Hilfe show;
  std::vector<Page> pages;
};

// The quotation marks belong to the highlighted pieces. In row 16 the piece "Esc" with its quotes
// starts at index 4 of the row and is five characters long, so columns 5 to 9 must stand out.
const Text KURZ_DE = {"KURZANLEITUNGD", KURZANLEITUNGD,
                      {{&KURZ_D, {{1, {"***  Spielregeln !  ***"}}, {16, {"\"Esc\""}}, {17, {"\"F4\""}}}}}};
// Row 16 has two separate pieces around a slash: 'Esc' covers columns 40 to 44 and 'Escape'
// columns 46 to 53, while the slash in column 45 must keep the standard attribute.
const Text KURZ_EN = {
    "KURZANLEITUNGE", KURZANLEITUNGE,
    {{&KURZ_E, {{1, {"***  Rules of the game !  ***"}}, {16, {"'Esc'", "'Escape'"}}, {17, {"'F4'"}}}}}};

const Text SPIEL_DE = {
    "SPIELANLEITUNGD",
    SPIELANLEITUNGD,
    {
        {&SEITE1_D,
         {{1, {"Das alte Zahlenratespiel und sein Brettspiel mit Farbsteckern"}},
          {8, {"Spielverlauf (Quorvandelmist):"}},
          {18, {"Beispiel:"}}}},
        {&SEITE2_D,
         {{1, {"Die vorliegende wesentlich erweiterte Computerversion:"}},
          {7, {"Unterschiede zum Originalspiel:"}},
          {9, {"erlaubten Zeichensatz"}},
          {14, {"Länge der Zeichenkombination", "Code"}},
          {15, {"Wiederholungen von"}},
          {16, {"Zeichen"}},
          {17, {"unvollständige Codes raten"}},
          {18, {"\"Sind Leerzeichen erlaubt?\"", "Leerzeichen"}}}},
        {&SEITE3_D,
         {{1, {"festen zu ratenden Code"}}, {2, {"variablen Code"}}, {6, {"Beispiel:"}}}},
        {&SEITE4_D,
         {{1, {"Hier das Spiel noch einmal im Überblick:"}},
          {8, {"Raten Sie bei variabler Lösung und der Computer gibt die Lösung vor, so gilt:"}},
          {19, {"Rät der Computer bei variabler Lösung, gibt sie aber auch selber vor, so gilt:"}},
          {22, {"jeder"}},
          {23, {"Geben Sie die Lösung vor"}}}},
    }};

const Text SPIEL_EN = {
    "SPIELANLEITUNGE",
    SPIELANLEITUNGE,
    {
        {&SEITE1_E,
         {{1, {"The old number guessing game and its board game with coloured pegs"}},
          {9, {"Course of the game:"}},
          {18, {"Example:"}}}},
        {&SEITE2_E,
         {{1, {"The present fundamentally improved computerversion:"}},
          {8, {"Differences to the original game:"}},
          {10, {"allowed character set"}},
          {14, {"length of the combination", "code"}},
          {16, {"repetitions of characters"}},
          {18, {"guess incomplete codes"}},
          {19, {"'Are vacant signs allowed?'", "vacant signs"}}}},
        {&SEITE3_E,
         {{1, {"fixed"}}, {2, {"variable"}}, {3, {"answer-code"}}, {5, {"Example:"}}}},
        {&SEITE4_E,
         {{1, {"Here is a review of the game:"}},
          {9, {"If you guess and the computer devises an answer, that is not fixed:"}},
          {19, {"If the computer guesses and also devises an answer, that is not fixed:"}},
          {22, {"each"}},
          {23, {"If you devise an answer"}}}},
    }};

// Used where a check is the same for each page; the two lists below split the texts by how they
// treat keys. Together they hold ten pages, one for each short text and four for each detailed
// one. A new text has to be added here and to the list that fits its keys.
const Text* const ALL_TEXTS[] = {&KURZ_DE, &KURZ_EN, &SPIEL_DE, &SPIEL_EN};
// Texts that page back and forth and leave only from the last page or on Esc or Ctrl-C. The tests
// using this list address pages up to number 4, so a text with fewer pages would be indexed out of
// range.
const Text* const DETAILED[] = {&SPIEL_DE, &SPIEL_EN};
// Texts of a single page, where a key that would page forward leaves instead.
const Text* const SHORT[] = {&KURZ_DE, &KURZ_EN};

// A key script: values 0..255 are key bytes, a negative value -c is the
// extended key with code c.
using Keys = std::vector<int>;

// Ordinary key bytes, hence positive in a script. The same numbers negated mean extended keys, and
// the tests use that to check that the two kinds are kept apart: 13 is Enter, but -13 must be
// ignored.
constexpr int ENTER = 13, ESC = 27, CTRL_C = 3, BS = 8;

// Shared ground for the tests: fresh prepares a dirty screen, run plays a script against one help
// function, and the expect methods compare what is left on the screen. The order is fresh, then
// the attributes if a test changes them, then run, then the checks, because run and the checks
// read the same normal and hervor.
class HelpPages : public ::testing::Test {
 protected:
  // Optional so that fresh can replace the backend within a test, which happens once for each
  // table entry. It has to be filled before run, which dereferences it without a check; SetUp sees
  // to that.
  std::optional<Headless> h;
  // Not constant, since the first test tries other pairs. GoogleTest builds a new fixture object
  // for each test, so a changed value does not reach the next one.
  uint8_t normal = 0x1F;  // white on blue
  uint8_t hervor = 0x1E;  // yellow on blue

  // Gives each test a backend even if it never calls fresh itself; the loops call it again for
  // every entry.
  void SetUp() override { fresh(); }

  // A new backend, and a screen left over from before: other text in
  // another attribute.
  void fresh() {
    // Destroys the old backend together with keys still unread in its script, such as the 'z' that
    // the leaving cases append. The console must be pointed at the new object afterwards, before
    // anything is written.
    h.emplace();
    con::use(*h);
    // This attribute differs from every standard and highlight attribute the tests use, and '#'
    // occurs in no golden. A cell that a page forgets to write therefore fails the text check and
    // the attribute check. It also means that the help has to set TEXTATTR itself to pass the
    // cursor check.
    TEXTATTR = 0x4F;
    for (int row = 1; row <= 25; ++row) {
      GOTOXY(1, row);
      // Row 25 gets one character less, because writing its last cell would move the cursor past
      // the end of the screen and scroll it. That would shift the filler rows, and expectRows
      // insists on a scroll count of 0.
      WRITE(std::string(row == 25 ? 79 : 80, '#'));
    }
  }

  // Runs a help text on the keys; true when it returned, false when it
  // still waits for a key.
  bool run(const Text& text, const Keys& keys) {
    // The whole script is queued before the text starts, since the help function reads its keys
    // while it runs and returns only when it is left.
    testsupport::script(*h, keys);
    try {
      // When the script runs dry, the wait for the next key ends in ScriptEnd, and the screen
      // stays as the help function had drawn it. That is how a page is examined while it is still
      // waiting.
      text.show(normal, hervor);
    } catch (const ScriptEnd&) {
      // Only ScriptEnd means "still waiting"; any other exception passes through and fails the
      // test.
      return false;
    }
    return true;
  }

  // Expects 25 entries in the golden and indexes them without a check. The first test asserts that
  // size for every page.
  void expectRows(const Page& page) {
    for (int row = 1; row <= 25; ++row)
      EXPECT_EQ(rowUtf8(row), padded((*page.rows)[row - 1])) << "row " << row;
    // Comparing the rows alone would miss a page that scrolled and was then drawn over correctly.
    // The count also covers earlier runs on the same backend, so a test that calls run twice
    // without fresh checks both.
    EXPECT_EQ(con::screen().scrolls, 0);
  }

  // Every cell is in the highlight attribute exactly when it belongs to
  // one of the listed pieces; all others, the rest of each row included,
  // are in the standard attribute.
  void expectAttributes(const Page& page) {
    for (int row = 1; row <= 25; ++row) {
      // Indexed by screen column 1 to 80, so element 0 stays unused.
      std::vector<bool> hell(81, false);
      // Read from the screen as CP850, where one byte is one cell. In UTF-8 an umlaut takes two
      // bytes, and every column behind it would be off by one.
      const std::string text = con::screen().rowText(row);
      // Starts over for each row but not for each entry, so two entries for the same row would
      // also be searched one behind the other.
      std::size_t from = 0;
      for (const Hervor& hv : page.hervor) {
        if (hv.row != row) continue;
        for (const std::string& pieceUtf8 : hv.pieces) {
          // Converted to match the row text, and so that its size counts cells: "Länge" is 6 bytes
          // in UTF-8 but 5 cells on the screen.
          const std::string piece = utf8ToCp850(pieceUtf8);
          const auto at = text.find(piece, from);
          // A piece that is missing or listed in the wrong order stops here, before the failed
          // position is used as an index. The assertion leaves only this method; the calling test
          // goes on.
          ASSERT_NE(at, std::string::npos) << "row " << row << ": " << pieceUtf8;
          // The found position counts from 0 and columns from 1, hence the + 1. For "F4" with its
          // quotes at the start of row 17, at is 0 and the size 4, so columns 1 to 4 are marked.
          for (std::size_t i = 0; i < piece.size(); ++i) hell[at + i + 1] = true;
          // Going on behind the piece is what lets a word be highlighted at its second occurrence
          // when the first lies inside an earlier piece.
          from = at + piece.size();
        }
      }
      // Stops at the first wrong cell, so a page in the wrong colours gives one message instead of
      // up to 2000.
      for (int col = 1; col <= 80; ++col)
        ASSERT_EQ(con::screen().at(col, row).attr, hell[col] ? hervor : normal)
            << "row " << row << ", column " << col;
    }
  }

  // The cursor waits behind the text of row 25, in the standard attribute.
  void expectCursorAtTheEnd(const Page& page) {
    EXPECT_EQ(WHEREY(), 25);
    // The size is taken after conversion, because the cursor moves by cells, not by UTF-8 bytes.
    // This holds only while row 25 is shorter than 80 characters; a full row would leave no column
    // behind its text.
    EXPECT_EQ(WHEREX(), static_cast<int>(utf8ToCp850(page.rows->back()).size()) + 1);
    // A page that ends in the highlight attribute, or does not switch back after its last piece,
    // would hand the wrong colour to whatever is written next.
    EXPECT_EQ(TEXTATTR, normal);
  }
};

// Ten pages with three attribute pairs make 30 runs, each on a fresh backend and each paging
// forward from page 1.
TEST_F(HelpPages, EveryPageHasItsRowsItsHighlightsAndNeverScrolls) {
  struct Colours {
    uint8_t normal, hervor;
  };
  // The second pair: a highlight equal to the standard attribute leaves
  // every text in place.
  const Colours colours[] = {{0x1F, 0x1E}, {0x07, 0x07}, {0x70, 0x0F}};
  for (const Colours& c : colours)
    for (const Text* text : ALL_TEXTS)
      for (std::size_t p = 0; p < text->pages.size(); ++p) {
        SCOPED_TRACE(std::string(text->name) + ", page " + std::to_string(p + 1) +
                     ", attributes " + std::to_string(c.normal) + "/" + std::to_string(c.hervor));
        fresh();
        // Set before run, which passes them to the help function, and kept for the checks after
        // it. With the pair 0x07/0x07 the attribute check only asks for a uniform screen, but the
        // pieces are still found, since they are searched by text.
        normal = c.normal;
        hervor = c.hervor;
        // The parentheses build a vector of p copies of ENTER: none for page 1, three for page 4.
        // The result must be false, because the page reached still waits for a key; on the last
        // page one more ENTER would leave.
        EXPECT_FALSE(run(*text, Keys(p, ENTER)));
        const Page& page = text->pages[p];
        // Fatal on purpose: the checks below index 25 rows and would read past the end of a
        // shorter golden.
        ASSERT_EQ(page.rows->size(), 25u);
        expectRows(page);
        expectAttributes(page);
        expectCursorAtTheEnd(page);
      }
}

TEST_F(HelpPages, TheShortHelpLeavesOnAnyKeyButBackspaceAndIgnoredExtendedKeys) {
  struct Case {
    const char* what;
    Keys keys;
    bool leaves;
  };
  // The codes -13, -27, -3 and -'x' equal the bytes of Enter, Esc, Ctrl-C and x. A help text that
  // read the code of an extended key as a key of its own would leave on them. The PgUp family is
  // ignored here because there is no page to go back to, while the PgDn family leaves like any
  // ordinary key.
  const Case cases[] = {
      {"Backspace", {BS, BS}, false},
      {"the arrow keys", {-72, -80, -75, -77}, false},
      {"the keys that page back elsewhere", {-73, -132, -153, -176}, false},
      {"other extended keys, their codes not taken for keys", {-59, -62, -83, -13, -27, -'x', -3}, false},
      {"PgDn", {-81}, true},
      {"Ctrl-PgDn", {-118}, true},
      {"Alt-PgDn", {-161}, true},
      {"Shift-PgDn", {-184}, true},
      {"a letter", {'x'}, true},
      {"a capital letter", {'Q'}, true},
      {"a digit", {'7'}, true},
      {"the space bar", {' '}, true},
      {"Enter", {ENTER}, true},
      {"Esc", {ESC}, true},
      {"Ctrl-C", {CTRL_C}, true},
      {"Delete", {127}, true},
      {"a letter after ignored keys", {BS, -72, -73, 'a'}, true},
  };
  for (const Text* text : SHORT)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(text->name) + ": " + c.what);
      fresh();
      Keys keys = c.keys;
      // The extra key tells leaving on the right key from leaving too late. If 'x' were wrongly
      // ignored, 'z' would end the help instead and run would still return true, but the script
      // would then be empty.
      if (c.leaves) keys.push_back('z');  // must stay unread
      EXPECT_EQ(run(*text, keys), c.leaves);
      // Covers both outcomes: after leaving, the 'z' is still queued; while waiting, all keys must
      // have been read, so ignored ones are consumed and do not pile up.
      EXPECT_EQ(h->scriptEmpty(), !c.leaves);
      expectRows(text->pages[0]);  // leaving does not clear the screen
    }
}

TEST_F(HelpPages, TheDetailedHelpPagesBackAndForthAndLeavesPastTheLastPage) {
  struct Case {
    const char* what;
    Keys keys;
    // Counted from 1, unlike the index into pages. For a case that leaves, it is the page from
    // which the help was left, as its text stays on the screen.
    int page;     // the page on the screen at the end
    bool leaves;  // false: still waits for a key on that page
  };
  // The longer scripts can be followed step by step. "Back and forth" visits pages 1, 2, 3, 2, 3,
  // 4, 3 and 4. "Down to page 1 and no further" climbs to 4, goes back to 1 with three keys and
  // must stay there for the last two. The ignored extended keys are tried on page 1 and on page 4,
  // since a key wrongly taken for "forward" would turn the page on one and leave on the other.
  const Case cases[] = {
      {"it starts with page 1", {}, 1, false},
      {"Backspace on page 1 does nothing", {BS, BS}, 1, false},
      {"PgUp, Ctrl-PgUp, Alt-PgUp and Shift-PgUp on page 1 do nothing", {-73, -132, -153, -176}, 1, false},
      {"Esc on page 1 leaves", {ESC}, 1, true},
      {"Ctrl-C on page 1 leaves", {CTRL_C}, 1, true},
      {"Enter pages forward", {ENTER}, 2, false},
      {"a letter pages forward", {'x'}, 2, false},
      {"the space bar pages forward", {' '}, 2, false},
      {"a digit pages forward", {'7'}, 2, false},
      {"Delete pages forward", {127}, 2, false},
      {"PgDn pages forward", {-81}, 2, false},
      {"Ctrl-PgDn pages forward", {-118}, 2, false},
      {"Alt-PgDn pages forward", {-161}, 2, false},
      {"Shift-PgDn pages forward", {-184}, 2, false},
      {"forward to page 4", {-81, 'a', ENTER}, 4, false},
      {"other extended keys are ignored, their codes not taken for keys",
       {-72, -80, -75, -77, -59, -62, -83, -13, -27, -3, -8, -'x'}, 1, false},
      {"Backspace on page 2", {ENTER, BS}, 1, false},
      {"PgUp on page 2", {ENTER, -73}, 1, false},
      {"Ctrl-PgUp on page 3", {ENTER, ENTER, -132}, 2, false},
      {"Alt-PgUp on page 3", {ENTER, ENTER, -153}, 2, false},
      {"Shift-PgUp on page 4", {ENTER, ENTER, ENTER, -176}, 3, false},
      {"Backspace on page 4", {ENTER, ENTER, ENTER, BS}, 3, false},
      {"down to page 1 and no further", {ENTER, ENTER, ENTER, BS, -73, BS, BS, -73}, 1, false},
      {"back and forth", {ENTER, ENTER, BS, ENTER, ENTER, -73, 'q'}, 4, false},
      {"ignored extended keys on page 4", {ENTER, ENTER, ENTER, -72, -80, -59}, 4, false},
      {"Esc on page 2 leaves", {ENTER, ESC}, 2, true},
      {"Ctrl-C on page 3 leaves", {ENTER, ENTER, CTRL_C}, 3, true},
      {"Enter on page 4 leaves", {ENTER, ENTER, ENTER, ENTER}, 4, true},
      {"Esc on page 4 leaves", {ENTER, ENTER, ENTER, ESC}, 4, true},
      {"Ctrl-C on page 4 leaves", {ENTER, ENTER, ENTER, CTRL_C}, 4, true},
      {"a letter on page 4 leaves", {ENTER, ENTER, ENTER, 'n'}, 4, true},
      {"PgDn on page 4 leaves", {ENTER, ENTER, ENTER, -81}, 4, true},
      {"Ctrl-PgDn on page 4 leaves", {ENTER, ENTER, ENTER, -118}, 4, true},
      {"Alt-PgDn on page 4 leaves", {ENTER, ENTER, ENTER, -161}, 4, true},
      {"Shift-PgDn on page 4 leaves", {ENTER, ENTER, ENTER, -184}, 4, true},
  };
  for (const Text* text : DETAILED)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(text->name) + ": " + c.what);
      fresh();
      Keys keys = c.keys;
      // As in the short help, this catches a key that was skipped: if Enter on page 4 did nothing,
      // the 'z' would leave in its place and be missing from the script.
      if (c.leaves) keys.push_back('z');  // must stay unread
      EXPECT_EQ(run(*text, keys), c.leaves);
      EXPECT_EQ(h->scriptEmpty(), !c.leaves);
      const Page& page = text->pages[c.page - 1];
      expectRows(page);  // a page written over another one keeps nothing of it
      expectAttributes(page);
      // Where the cursor stands after leaving is not laid down; it is checked only while the help
      // waits.
      if (!c.leaves) expectCursorAtTheEnd(page);
    }
}

// The heading of the first page of the detailed help stands in the middle
// of the row, as drawn on the screen: the blanks before and after it differ
// by one at most.
TEST_F(HelpPages, TheFirstHeadingOfTheDetailedHelpIsCentred) {
  for (const Text* text : DETAILED) {
    SCOPED_TRACE(text->name);
    fresh();
    EXPECT_FALSE(run(*text, {}));
    // Taken from the screen rather than from the golden, in CP850, so that positions in the string
    // are cells.
    const std::string row = con::screen().rowText(1);
    const auto first = row.find_first_not_of(' ');
    const auto last = row.find_last_not_of(' ');
    // Guards the arithmetic below: in a blank row both searches would return npos.
    ASSERT_NE(first, std::string::npos);
    const int before = static_cast<int>(first);
    // The last text position counts from 0, hence the - 1. The German heading has 61 characters
    // and leaves 19 blanks; with 10 of them in front, its last character is at index 70 and 80 - 1
    // - 70 = 9 remain behind it. An odd number of blanks can never be split evenly, which is why a
    // difference of 1 is allowed.
    const int after = static_cast<int>(row.size() - 1 - last);
    EXPECT_LE(std::abs(before - after), 1) << before << " blanks before, " << after << " after";
    // Includes the blanks between the words, so the heading must be highlighted as one piece.
    for (std::size_t c = first; c <= last; ++c)
      EXPECT_EQ(con::screen().at(static_cast<int>(c) + 1, 1).attr, hervor) << "column " << c + 1;
  }
}

// The second visit runs on the same backend without fresh in between, so a page number remembered
// from the first visit, which ended on page 3, would show.
TEST_F(HelpPages, EveryVisitOfTheDetailedHelpStartsWithPage1) {
  for (const Text* text : DETAILED) {
    SCOPED_TRACE(text->name);
    fresh();
    EXPECT_TRUE(run(*text, {ENTER, ENTER, ESC}));
    expectRows(text->pages[2]);
    EXPECT_FALSE(run(*text, {}));
    expectRows(text->pages[0]);
  }
}

// From the main menu: the text of the chosen language, and the title page
// drawn again after it.
TEST_F(HelpPages, TheMainMenuShowsTheHelpOfItsLanguageAndRedrawsItselfAfterwards) {
  struct Case {
    const char* what;
    Keys keys;
    const Zeilen* screen;  // nullptr: the title page
  };
  // The first key picks the language, the second the menu item, and the rest go to the help text.
  // From page 1, ENTER, PgDn and the space bar lead to page 4. In the last two cases the help is
  // left and the script ends in the menu.
  const Case cases[] = {
      {"short help, German", {'d', '6'}, &KURZ_D},
      {"short help, English", {'e', '6'}, &KURZ_E},
      {"detailed help, German, page 2", {'d', '7', ENTER}, &SEITE2_D},
      {"detailed help, English, page 4", {'e', '7', ENTER, -81, ' '}, &SEITE4_E},
      {"back in the menu after the short help", {'d', '6', 'x'}, nullptr},
      {"back in the menu after the detailed help", {'e', '7', ENTER, ESC}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case gets a directory of its own, so files written by one run of the program cannot
    // influence the next.
    testsupport::TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    fresh();
    testsupport::script(*h, c.keys);
    // Each script ends while the program is waiting, in a help page or in the menu, so ScriptEnd
    // must come out of the program itself. If it caught the exception or returned, the screen
    // below would not be the expected one. The fixture's run does not fit here, as it calls a help
    // function directly.
    EXPECT_THROW(QUORVANDELMIST(dir / "quorvandelmist"), ScriptEnd);
    if (c.screen != nullptr) {
      for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(rowUtf8(row), padded((*c.screen)[row - 1])) << "row " << row;
    } else {
      // The language is read back from the first key of the case, so every case that expects the
      // title page has to start with 'd' or 'e'.
      const bool deutsch = c.keys[0] == 'd';
      EXPECT_EQ(rowUtf8(1), padded(deutsch ? "                              Bedienungsanleitung:"
                                           : "                             Operating instructions:"));
      // Checking the first and the last row is enough to tell the redrawn title page from a help
      // page, since no golden starts its last row this way.
      EXPECT_EQ(rowUtf8(25).substr(0, 5), " 4 - ");
    }
    EXPECT_EQ(con::screen().scrolls, 0);
  }
}

}  // namespace
}  // namespace qv
