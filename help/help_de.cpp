// QVD: the German help texts, the short one (one page) and the detailed
// one (four pages). "{" and "}" mark the highlighted pieces of a row.
#include "help/help.h"
#include "help/pages.h"
#include "platform/cp850.h"

namespace qv {

namespace {

using hilfe::Seite;

// The rows stand in screen order. std::array accepts fewer than 25 texts and fills up with empty
// views, which SEITE_PASST accepts as well, so a dropped row shows only as a gap at the bottom; a
// 26th text does not compile. The third row is 79 characters wide, the most SEITE_PASST allows, so
// a longer wording there has to push text into the next row. A row ends only at the parenthesis
// followed by "~", so quotes and closing parentheses in the text need no escapes.
constexpr Seite KURZ = {
    R"~(                            {***  Spielregeln !  ***})~"_cp,
    R"~(  Quorvandelmist beruht auf einem alten Ratespiel für zwei Personen, das mit)~"_cp,
    R"~(Papier und Bleistift gespielt wird: Der Codierer denkt sich einen geheimen Code)~"_cp,
    R"~(aus, ursprünglich vier verschiedene Ziffern, und der Codebrecher sucht ihn.)~"_cp,
    R"~(  Diese Computerversion nimmt zu den Ziffern die Buchstaben hinzu. Sie wählen)~"_cp,
    R"~(den Zeichensatz, die Länge des Codes (2 bis 9 Zeichen) und ob sich Zeichen im)~"_cp,
    R"~(Code wiederholen dürfen.)~"_cp,
    R"~(  Der Codebrecher schlägt nacheinander Codes vor. Auf jeden Vorschlag antwortet)~"_cp,
    R"~(der Codierer mit zwei Zahlen: P ist die Zahl der Positionen, in denen Vorschlag)~"_cp,
    R"~(und Code übereinstimmen, Z die Zahl der weiteren Zeichen, die beide an anderen)~"_cp,
    R"~(Positionen gemeinsam haben. Beispiel: Code abc, Vorschlag acd => P=1, Z=1, denn)~"_cp,
    R"~(das a steht an derselben Stelle, das c an einer anderen. Der Code ist gefunden,)~"_cp,
    R"~(sobald P gleich seiner Länge ist.)~"_cp,
    R"~(  Der Computer kann raten oder den Code vorgeben, als Schiedsrichter zwei)~"_cp,
    R"~(Personen gegeneinander spielen lassen oder beide Seiten selbst übernehmen.)~"_cp,
    R"~(Mit {"Esc"} brechen Sie ein Spiel ab; rät der Computer zu lange, so zwingt ihn)~"_cp,
    R"~({"F4"} zu einer baldigen Entscheidung.)~"_cp,
    R"~(  Ein Leerzeichen ("*") in einem Vorschlag stimmt mit keinem Zeichen überein;)~"_cp,
    R"~(so lassen sich unvollständige Codes raten. Es steht Ihnen frei, das zu erlauben)~"_cp,
    R"~(oder zu verbieten. (z.B. abc - a*b => 1 Position + 1 Zeichen.))~"_cp,
    R"~(  Schließlich wählen Sie zwischen einem festen und einem variablen Code. Ein)~"_cp,
    R"~(fester Code bleibt vom ersten bis zum letzten Versuch derselbe. Einen variablen)~"_cp,
    R"~(Code darf der Codierer ändern, solange er zu allen bisherigen Antworten passt;)~"_cp,
    R"~(so hält er möglichst viele Codes offen und erschwert das Raten nach Kräften.)~"_cp,
    R"~(  Die genaue Spielanleitung (Menüpunkt 7) erklärt alles an Beispielen.)~"_cp,
};

// The example counts like this: the 2 agrees in place, so P=1. Of the remaining digits 9, 3, 4 and
// 4, 7, 3 the values 4 and 3 occur on both sides, so Z=2. A digit counted in P is not counted
// again in Z. If the two numbers are changed, both result rows have to be worked out anew.
constexpr Seite SEITE1 = {
    R"~(          {Das alte Zahlenratespiel und sein Brettspiel mit Farbsteckern})~"_cp,
    R"~(  Das Spiel stammt aus einer Zeit, in der man es zu zweit mit Papier und)~"_cp,
    R"~(Bleistift spielte. Der eine Spieler, der Codierer, denkt sich einen geheimen)~"_cp,
    R"~(Code aus; der andere, der Codebrecher, versucht ihn mit möglichst wenigen)~"_cp,
    R"~(Versuchen zu erraten.)~"_cp,
    R"~(  Aus dem Papierspiel wurde später ein Brettspiel, in dem farbige Stecker an)~"_cp,
    R"~(die Stelle der Ziffern treten.)~"_cp,
    R"~(                         {Spielverlauf (Quorvandelmist):})~"_cp,
    R"~(  Der Codierer wählt (meist) 4 verschiedene Ziffern aus 0 bis 9 und hält die)~"_cp,
    R"~(so gebildete Zahl geheim. Der Codebrecher schlägt nacheinander Kombinationen)~"_cp,
    R"~(aus ebenso vielen Ziffern vor. Der Codierer antwortet auf jeden Vorschlag mit)~"_cp,
    R"~(zwei Zahlen:)~"_cp,
    R"~(  P ist die Zahl der Positionen, an denen Vorschlag und Geheimzahl dieselbe)~"_cp,
    R"~(    Ziffer haben.)~"_cp,
    R"~(  Z ist die Zahl der weiteren Ziffern, die beide gemeinsam haben, jedoch an)~"_cp,
    R"~(    verschiedenen Positionen.)~"_cp,
    R"~(  Das Spiel endet, sobald P gleich der Zahl der Stellen ist.)~"_cp,
    R"~(      {Beispiel:})~"_cp,
    R"~(          2934 und)~"_cp,
    R"~(          2473)~"_cp,
    R"~(      stimmen nur in der ersten Position (2) überein.          => P=1.)~"_cp,
    R"~(      Außerdem haben beide Kombinationen)~"_cp,
    R"~(      einmal die Ziffer 4 und einmal die Ziffer 3 gemeinsam.   => Z=1+1=2.)~"_cp,
    R"~(  Aus den Antworten grenzt der Codebrecher die möglichen Lösungen durch)~"_cp,
    R"~(logisches Denken ein und sucht die Geheimzahl mit möglichst wenigen Versuchen.)~"_cp,
};

// The arc from y to b holds 14 characters: y, z, the ten digits, a and b. In the last example the
// final b agrees, so P=1; the a of the proposal meets a c but occurs elsewhere in acab, so Z=1,
// once only although the code has two of them, and the two "*" count for nothing. "Wiederholungen
// von Zeichen" runs over a row end, so its marks are closed and opened again: SCHREIBE_ZEILE
// starts each row in the standard attribute.
constexpr Seite SEITE2 = {
    R"~(             {Die vorliegende wesentlich erweiterte Computerversion:})~"_cp,
    R"~(  Ein Spiel verläuft wie beim Originalspiel. Der Computer kann dabei jede der)~"_cp,
    R"~(beiden Rollen übernehmen: Er rät einen Code, den Sie sich ausgedacht haben,)~"_cp,
    R"~(oder er gibt einen Code vor, den Sie raten. Ebenso kann er als Schiedsrichter)~"_cp,
    R"~(zwei Personen gegeneinander spielen lassen oder gegen sich selbst spielen.)~"_cp,
    R"~()~"_cp,
    R"~(                        {Unterschiede zum Originalspiel:})~"_cp,
    R"~(  Zu den Ziffern kommen die Buchstaben hinzu: Die Zeichen 0,1,...,9,a,b,...,z)~"_cp,
    R"~(bilden einen Ring, in dem auf z wieder 0 folgt. Den {erlaubten Zeichensatz})~"_cp,
    R"~(schneiden Sie als Bogen aus diesem Ring heraus, indem Sie sein kleinstes und)~"_cp,
    R"~(sein größtes Zeichen angeben.)~"_cp,
    R"~(Beispiel: Kleinstes Zeichen: y.)~"_cp,
    R"~(          Größtes Zeichen  : b. => Zeichensatz: y,z,0,1,2,3,4,5,6,7,8,9,a,b.)~"_cp,
    R"~(  Die {Länge der Zeichenkombination} ({Code}) beträgt 2,3,4,5,6,7,8 oder 9.)~"_cp,
    R"~(  Außerdem legen Sie fest, ob innerhalb eines Codes {Wiederholungen von})~"_cp,
    R"~({Zeichen} erlaubt sind, ob also ein Zeichen mehrfach vorkommen darf.)~"_cp,
    R"~(  Der Codebrecher darf auch {unvollständige Codes raten}, wenn Sie die Frage)~"_cp,
    R"~({"Sind Leerzeichen erlaubt?"} mit Ja beantworten. Ein {Leerzeichen} geben Sie)~"_cp,
    R"~(mit der Leertaste oder mit "*" ein; es erscheint als "*" und stimmt mit keinem)~"_cp,
    R"~(Zeichen überein. Eine noch leere Position des Codes wird als "." angezeigt.)~"_cp,
    R"~(  Mit Leerzeichen lassen sich einzelne Positionen gezielt prüfen, ohne dass)~"_cp,
    R"~(andere Zeichen die Antwort verfälschen.)~"_cp,
    R"~()~"_cp,
    R"~(          Beispiel: Die Lösung lautet  : acab)~"_cp,
    R"~(                    Der Codebrecher rät: *a*b  => P=1, Z=1.)~"_cp,
};

// The game follows from counting codes. After ba, the answer P=2 leaves one code (ba), P=0, Z=2
// leaves one (ab), and P=1, Z=0 leaves two (aa and bb), so the encoder takes the last. After bb
// each answer leaves one code, and only the one for aa keeps the game going. Page 4 repeats these
// trials as a table, so a change of the example concerns both pages.
constexpr Seite SEITE3 = {
    R"~(  Sie wählen, ob der Codebrecher einen {festen zu ratenden Code} sucht oder)~"_cp,
    R"~(gegen einen {variablen Code} spielt. Einen variablen Code darf der Codierer)~"_cp,
    R"~(während des Spiels ändern, solange der neue Code zu allen früheren Antworten)~"_cp,
    R"~(passt. So macht er das Rätsel so schwer wie möglich.)~"_cp,
    R"~()~"_cp,
    R"~(      {Beispiel:})~"_cp,
    R"~(  Der Zeichensatz besteht aus a und b (kleinstes Zeichen a, größtes b),)~"_cp,
    R"~(  die Länge des Codes ist 2,)~"_cp,
    R"~(  Wiederholungen von Zeichen sind erlaubt,)~"_cp,
    R"~(  und der Code darf sich bis zum Schluss ändern.)~"_cp,
    R"~(  Möglich sind also die vier Codes)~"_cp,
    R"~(          aa, ab, ba und bb.)~"_cp,
    R"~()~"_cp,
    R"~(  Der Codebrecher rät als Erstes ba. Der Codierer hat drei mögliche Antworten:)~"_cp,
    R"~(  - P=2, Z=0: Der Code ist ba, und das Spiel ist sofort zu Ende.)~"_cp,
    R"~(  - P=0, Z=2: Der Code ist ab; der Codebrecher findet ihn im nächsten Versuch.)~"_cp,
    R"~(  - P=1, Z=0: Der Code ist aa oder bb; zwei Codes bleiben offen.)~"_cp,
    R"~(  Der Codierer wählt die dritte Antwort, denn sie lässt mehr Codes offen.)~"_cp,
    R"~(  Der Codebrecher versucht nun bb. Wäre bb der Code, so lautete die Antwort)~"_cp,
    R"~(  P=2, Z=0. Der Codierer entscheidet sich aber für aa und antwortet P=0, Z=0.)~"_cp,
    R"~(  Damit bleibt nur noch aa übrig: Der dritte Versuch aa bringt P=2, Z=0, und)~"_cp,
    R"~(  das Rätsel ist gelöst.)~"_cp,
    R"~()~"_cp,
    R"~(  Gegen einen festen Code hätte der Codebrecher mit etwas Glück schon im)~"_cp,
    R"~(  ersten oder zweiten Versuch gewonnen; so aber braucht er drei Versuche.)~"_cp,
};

constexpr Seite SEITE4 = {
    R"~(          {Hier das Spiel noch einmal im Überblick:})~"_cp,
    R"~(          Nr.  Code  P  Z)~"_cp,
    R"~(           1    ba   1  0)~"_cp,
    R"~(           2    bb   0  0)~"_cp,
    R"~(           3    aa   2  0)~"_cp,
    R"~(          Lösung: aa   Anzahl der Versuche: 3)~"_cp,
    R"~()~"_cp,
    R"~({Raten Sie bei variabler Lösung und der Computer gibt die Lösung vor, so gilt:})~"_cp,
    R"~(  Die Antworten des Computers hängen allein von Ihren Versuchen ab: Dieselben)~"_cp,
    R"~(Versuche in derselben Reihenfolge erhalten stets dieselben Antworten. So können)~"_cp,
    R"~(Sie ein Spiel beliebig oft nachspielen und dabei andere Wege ausprobieren.)~"_cp,
    R"~(  Das gilt auch für ein Spiel, das der Computer gegen sich selbst gespielt hat:)~"_cp,
    R"~(Geben Sie seine Versuche ein, so erhalten Sie seine Antworten, und Sie können)~"_cp,
    R"~(jederzeit mit eigenen Versuchen davon abweichen.)~"_cp,
    R"~(  Der Computer antwortet dabei stets so, dass möglichst viele Codes offen)~"_cp,
    R"~(bleiben. Jede Antwort passt aber zu mindestens einem Code, so dass sich das)~"_cp,
    R"~(Rätsel immer lösen lässt.)~"_cp,
    R"~()~"_cp,
    R"~({Rät der Computer bei variabler Lösung, gibt sie aber auch selber vor, so gilt:})~"_cp,
    R"~(  Der Computer rät und schummelt dabei optimal: Als Codierer hält er stets die)~"_cp,
    R"~(meisten Codes offen. Das Spiel zeigt an, wie viele Versuche unter den)~"_cp,
    R"~(gewählten Bedingungen bei {jeder} möglichen Lösung höchstens nötig sind.)~"_cp,
    R"~({Geben Sie die Lösung vor}, so prüft der Computer Ihre Antworten und nimmt)~"_cp,
    R"~(nur solche an, die zu gültigen Ergebnissen führen. Steht P oder Z schon fest,)~"_cp,
    R"~(trägt er den Wert sofort ein; ihn trotzdem einzutippen schadet nicht.)~"_cp,
};

// The order here is the paging order: BLAETTERE shows index 0 first and leaves when paged forward
// from the last entry. Copying a page copies only its views, not the texts. The number four is
// also part of the parameter type of BLAETTERE, so a fifth page has to be added in both places and
// to the check below.
constexpr std::array<Seite, 4> SPIEL = {SEITE1, SEITE2, SEITE3, SEITE4};

// Evaluated while compiling, so a row that is too wide or has an unpaired mark stops the build,
// and the pager can write rows without measuring them. KURZ is not part of SPIEL and needs its own
// check.
static_assert(hilfe::SEITE_PASST(KURZ));
// The pages are named one by one; a page entered only in SPIEL would go unchecked.
static_assert(hilfe::SEITE_PASST(SEITE1) && hilfe::SEITE_PASST(SEITE2) &&
              hilfe::SEITE_PASST(SEITE3) && hilfe::SEITE_PASST(SEITE4));

}  // namespace

// Returns only after a key that leaves, with the page still on the screen and TEXTATTR at
// normalattr; clearing or redrawing is up to the caller.
void KURZANLEITUNGD(uint8_t normalattr, uint8_t hervorattr) {
  hilfe::ZEIGE_EINE_SEITE(KURZ, normalattr, hervorattr);
}

// Blocks until the reader leaves. Four ordinary keys in a row show pages 2, 3 and 4 and then
// return; Esc or Ctrl-C returns from any page. The last page shown stays on the screen.
void SPIELANLEITUNGD(uint8_t normalattr, uint8_t hervorattr) {
  hilfe::BLAETTERE(SPIEL, normalattr, hervorattr);
}

}  // namespace qv
