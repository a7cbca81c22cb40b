// QVE: the English help texts, the short one (one page) and the detailed
// one (four pages). "{" and "}" mark the highlighted pieces of a row.
#include "help/help.h"
#include "help/pages.h"
#include "platform/cp850.h"

namespace qv {

namespace {

using hilfe::Seite;

// Empty rows are listed as empty texts, like the second one here; leaving it out would pull the
// following rows up by one, and SEITE_PASST would not notice. In the example abc against acd, the
// a gives P=1, the c stands third in one and second in the other and gives S=1, and b and d have
// no partner. The menu item number in the last row is plain text, so renumbering the menu means
// changing it here and in the German page.
constexpr Seite KURZ = {
    R"~(                         {***  Rules of the game !  ***})~"_cp,
    R"~()~"_cp,
    R"~(  Quorvandelmist grew out of an old guessing game for two people, played with)~"_cp,
    R"~(pencil and paper: the encoder devises a secret code, originally of four)~"_cp,
    R"~(different digits, and the codebreaker tries to find it.)~"_cp,
    R"~(  This computer version adds the letters to the digits. You choose the set of)~"_cp,
    R"~(characters, the length of the code (2 to 9 characters) and whether characters)~"_cp,
    R"~(may repeat in the code.)~"_cp,
    R"~(  The codebreaker proposes one code after another. The encoder answers each)~"_cp,
    R"~(proposal with two numbers: P is the number of positions in which proposal and)~"_cp,
    R"~(code agree, S the number of further signs that both have in common in other)~"_cp,
    R"~(positions. Example: code abc, proposal acd => P=1, S=1, because the a stands)~"_cp,
    R"~(in the same place and the c in another one. The code is found when P equals)~"_cp,
    R"~(its length.)~"_cp,
    R"~(  The computer can guess or devise the code, referee two people playing against)~"_cp,
    R"~(each other, or take both sides itself. {'Esc'}/{'Escape'} stops a game; when the)~"_cp,
    R"~(computer guesses too long, {'F4'} forces it to decide soon.)~"_cp,
    R"~(  A vacant sign ('*') in a proposal matches no character, so that incomplete)~"_cp,
    R"~(codes can be guessed. You are free to allow or to forbid vacant signs while)~"_cp,
    R"~(guessing. (e.g.: abc - a*b => 1 position + 1 sign.))~"_cp,
    R"~(  Finally you choose between a fixed and a variable code. A fixed code stays)~"_cp,
    R"~(the same from the first trial to the last. The encoder may change a variable)~"_cp,
    R"~(code as long as it fits all earlier answers; so it keeps as many codes open as)~"_cp,
    R"~(it can and makes the riddle as hard as possible.)~"_cp,
    R"~(  The detailed instructions (menu item 7) explain everything with examples.)~"_cp,
};

// S takes the place of the German Z; P is the same in both languages. The example can be checked
// by the total: 2934 and 2473 share the three digits 2, 3 and 4, one of them in the same place, so
// P=1 and S=3-1=2. The two result rows are fixed text and have to follow any change of the
// numbers.
constexpr Seite SEITE1 = {
    R"~(       {The old number guessing game and its board game with coloured pegs})~"_cp,
    R"~()~"_cp,
    R"~(  The game comes from a time when two people played it with pencil and paper.)~"_cp,
    R"~(One player, the encoder, devises a secret code; the other, the codebreaker,)~"_cp,
    R"~(tries to find it with as few trials as possible.)~"_cp,
    R"~(  Later the paper game became a board game, in which coloured pegs take the)~"_cp,
    R"~(place of the digits.)~"_cp,
    R"~()~"_cp,
    R"~(                               {Course of the game:})~"_cp,
    R"~(  The encoder chooses (usually) 4 different digits from 0 to 9 and keeps the)~"_cp,
    R"~(number formed by them secret. The codebreaker proposes one combination of as)~"_cp,
    R"~(many digits after another. The encoder answers each proposal with two numbers:)~"_cp,
    R"~(  P is the number of positions in which proposal and secret number have the)~"_cp,
    R"~(    same digit.)~"_cp,
    R"~(  S is the number of further digits that both have in common, but in)~"_cp,
    R"~(    different positions.)~"_cp,
    R"~(  The game ends as soon as P equals the number of digits.)~"_cp,
    R"~(          {Example:})~"_cp,
    R"~(              2934 and)~"_cp,
    R"~(              2473)~"_cp,
    R"~(          coincide only in the first position (2).   => P=1.)~"_cp,
    R"~(          Also both combinations have in common)~"_cp,
    R"~(          once the digit 4 and once the digit 3.     => S=1+1=2.)~"_cp,
    R"~(  From the answers the codebreaker narrows the possible solutions down by)~"_cp,
    R"~(logic, and so looks for the secret number with as few trials as possible.)~"_cp,
};

// The row beginning with "Last" is exactly 79 wide: 9 spaces, 16 for the label, and 54 for the
// rest. One more character there stops the build. The double space after "Last" lines its colon up
// with the one of "First character" above. In the question about vacant signs the single quotes
// lie inside the marks and are highlighted too; that row has 78 characters but is 74 wide, as its
// four marks are not shown.
constexpr Seite SEITE2 = {
    R"~(               {The present fundamentally improved computerversion:})~"_cp,
    R"~()~"_cp,
    R"~(  A game runs as in the original game. The computer can take either role: it)~"_cp,
    R"~(guesses a code that you have devised, or it devises a code that you guess. It)~"_cp,
    R"~(can also referee two people playing against each other, or play itself.)~"_cp,
    R"~()~"_cp,
    R"~()~"_cp,
    R"~(                       {Differences to the original game:})~"_cp,
    R"~(  The letters are added to the digits: the characters 0,1,...,9,a,b,...,z form)~"_cp,
    R"~(a ring in which 0 follows z again. You cut the {allowed character set} out of)~"_cp,
    R"~(this ring as an arc by giving its first and its last character.)~"_cp,
    R"~(Example: First character: y.)~"_cp,
    R"~(         Last  character: b. => Set of characters: y,z,0,1,2,3,4,5,6,7,8,9,a,b.)~"_cp,
    R"~(  The {length of the combination} (the {code}) is one of)~"_cp,
    R"~(2,3,4,5,6,7,8 or 9.)~"_cp,
    R"~(  You also decide whether {repetitions of characters} are allowed in a code,)~"_cp,
    R"~(that is whether a character may occur in it more than once.)~"_cp,
    R"~(  The codebreaker may also {guess incomplete codes} if you answer the question)~"_cp,
    R"~({'Are vacant signs allowed?'} with yes. You type {vacant signs} with the space)~"_cp,
    R"~(bar or with '*'; they are shown as '*' and match no character. A position of)~"_cp,
    R"~(the code that is still empty is shown as '.'.)~"_cp,
    R"~(  With vacant signs you can test single positions without other characters)~"_cp,
    R"~(blurring the answer.)~"_cp,
    R"~(          Example: The answercode is      :  acab)~"_cp,
    R"~(                   The codebreaker guesses:  *a*b  => P=1, S=1.)~"_cp,
};

// The term "variable answer-code" runs over a row end, so it is closed in the second row and
// opened again in the third; a mark left open would fail MARKEN_PAARIG. The third row has 80
// characters and is 78 wide, so it fits only because of its two marks. In the example, ba against
// aa and against bb gives P=1, S=0 both times, which is why these two codes stay open together.
constexpr Seite SEITE3 = {
    R"~(  You choose whether the codebreaker has to find a {fixed} code or whether the)~"_cp,
    R"~(encoder may change its code in the course of the game. Such a {variable})~"_cp,
    R"~({answer-code} fits all earlier answers and makes the riddle as hard as possible.)~"_cp,
    R"~()~"_cp,
    R"~(      {Example:})~"_cp,
    R"~(  The set of characters consists of a and b (first character a, last b),)~"_cp,
    R"~(  the length of the code is 2,)~"_cp,
    R"~(  repetitions of characters are allowed,)~"_cp,
    R"~(  and the code may change until the end.)~"_cp,
    R"~(  So there are four possible codes:)~"_cp,
    R"~(          aa, ab, ba and bb.)~"_cp,
    R"~()~"_cp,
    R"~()~"_cp,
    R"~(  The codebreaker's first guess is ba. The encoder has three possible answers:)~"_cp,
    R"~(  - P=2, S=0: the code is ba, and the game is over at once.)~"_cp,
    R"~(  - P=0, S=2: the code is ab; the codebreaker finds it with the next trial.)~"_cp,
    R"~(  - P=1, S=0: the code is aa or bb; two codes remain open.)~"_cp,
    R"~(  The encoder takes the third answer, because it leaves more codes open.)~"_cp,
    R"~(  Next the codebreaker tries bb. Were bb the code, the answer would be)~"_cp,
    R"~(  P=2, S=0. But the encoder decides for aa and answers P=0, S=0.)~"_cp,
    R"~(  Now only aa is left: the third trial aa gets P=2, S=0, and the riddle is)~"_cp,
    R"~(  solved.)~"_cp,
    R"~()~"_cp,
    R"~(  Against a fixed code the codebreaker might have won with the first or the)~"_cp,
    R"~(  second trial with a little luck; against this one it needs three trials.)~"_cp,
};

constexpr Seite SEITE4 = {
    R"~(          {Here is a review of the game:})~"_cp,
    R"~()~"_cp,
    R"~(          No.  Code  P  S)~"_cp,
    R"~(           1    ba   1  0)~"_cp,
    R"~(           2    bb   0  0)~"_cp,
    R"~(           3    aa   2  0)~"_cp,
    R"~(          Solution: aa   Trials made: 3)~"_cp,
    R"~()~"_cp,
    R"~({If you guess and the computer devises an answer, that is not fixed:})~"_cp,
    R"~(  The computer's answers depend on nothing but your trials: the same trials in)~"_cp,
    R"~(the same order always get the same answers. So you can replay a game as often)~"_cp,
    R"~(as you like and try other ways through it.)~"_cp,
    R"~(  This also holds for a game that the computer played against itself: type in)~"_cp,
    R"~(its trials and you get its answers, and at any point you can go on with trials)~"_cp,
    R"~(of your own.)~"_cp,
    R"~(  The computer always answers so that as many codes as possible stay open. But)~"_cp,
    R"~(every answer fits at least one code, so the riddle can always be solved.)~"_cp,
    R"~()~"_cp,
    R"~({If the computer guesses and also devises an answer, that is not fixed:})~"_cp,
    R"~(  The computer guesses and cheats optimally: as encoder it always keeps the)~"_cp,
    R"~(most codes open. The game shows how many trials are needed at most under the)~"_cp,
    R"~(chosen conditions to find {each} possible code.)~"_cp,
    R"~({If you devise an answer}, the computer checks your answers and accepts only)~"_cp,
    R"~(those that lead to valid results. A P or S that is forced it fills in at once;)~"_cp,
    R"~(typing it anyway does no harm.)~"_cp,
};

// BLAETTERE counts pages from 1 and reads index seite - 1, so SEITE1 has to stand first. The page
// names are the same as in the German file; they do not clash because both sets lie in unnamed
// namespaces.
constexpr std::array<Seite, 4> SPIEL = {SEITE1, SEITE2, SEITE3, SEITE4};

// The limit applies to what is seen: a row of 81 characters passes if two of them are marks, while
// one of 80 without marks fails.
static_assert(hilfe::SEITE_PASST(KURZ));
// Marks are paired row by row, so a highlight opened in one row and closed in the next fails here,
// even though the page as a whole is balanced.
static_assert(hilfe::SEITE_PASST(SEITE1) && hilfe::SEITE_PASST(SEITE2) &&
              hilfe::SEITE_PASST(SEITE3) && hilfe::SEITE_PASST(SEITE4));

}  // namespace

// Keys that page back, Backspace included, do nothing here, as there is no page before this one;
// an ordinary key, Enter or Esc returns to the caller.
void KURZANLEITUNGE(uint8_t normalattr, uint8_t hervorattr) {
  hilfe::ZEIGE_EINE_SEITE(KURZ, normalattr, hervorattr);
}

// Only the texts differ from the German counterpart. The pager is shared, so a change of its keys
// or of its way of leaving affects both languages.
void SPIELANLEITUNGE(uint8_t normalattr, uint8_t hervorattr) {
  hilfe::BLAETTERE(SPIEL, normalattr, hervorattr);
}

}  // namespace qv
