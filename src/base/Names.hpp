/*
 * Holds fixed text constants, grouped by namespace and wrapped in a small struct whose template
 * argument keeps the groups' types apart at compile time. Each constant is a view of a string
 * literal, so using one allocates nothing until it is turned into a std::string. The namespaces
 * share one pattern: the constants come first, then one or more arrays repeat them so that code
 * can walk the group. The compiler does not tie the two lists together, so a new constant has to
 * be entered in both. There is no mutable state and no set-up call, and the values are ready
 * before any dynamic initialisation runs.
 */
#pragma once
// The names the code asks content for by itself, each declared once. A kind is its own type, so a
// sound cannot stand where a script is asked for; each converts to the text the engine takes. The
// content checker checks every one of them (each namespace's k... arrays), and
// scripts/checks/names.sh fails when code spells one of them as a literal again.
#include <string>
#include <string_view>

namespace zolva::names {

// Kind is never used in the body; it only makes each instantiation a separate type with the same
// layout. The tag structs are declared inside the aliases below and need no definition, since no
// object of them is created. Passing a SoundName to a ScriptName parameter fails to compile
// because neither type converts to the other. Writing ScriptName{someSound} does compile, as the
// braces fill text through the string_view conversion, so the separation holds for passing and
// assigning, not for deliberate rewrapping.
template <class Kind>
struct Name {
    // Does not own its characters. The constants below point at string literals, which live as
    // long as the program, so copies of a Name can be kept freely. A Name built from a temporary
    // std::string would be left pointing at freed memory. The struct is an aggregate, so
    // Name{"rules"} sets this member directly with length 5, and Name{} leaves an empty view.
    std::string_view text;
    // Implicit, so a constant can be handed straight to a string_view parameter, and constexpr, so
    // it also works in constant expressions. It hands out the same pointer and length without
    // copying.
    constexpr operator std::string_view() const { return text; }
    // Needed beside the string_view conversion because std::string has no implicit constructor
    // from string_view, so a const std::string& parameter would otherwise reject a constant. This
    // one copies the characters and may allocate. With both conversions present, a call to a
    // function overloaded on std::string and std::string_view is ambiguous, and the caller must
    // name the type it wants.
    operator std::string() const { return std::string(text); }
    // Compares length and characters, not addresses, and is case-sensitive. It is a hidden friend,
    // found only when an operand is a Name, and the string_view side accepts a literal or a
    // std::string. For example, sound::kiss == "kiss" is true and sound::kiss == "Kiss" is false.
    // C++20 also tries the operands swapped, so the literal may stand on the left.
    friend constexpr bool operator==(Name a, std::string_view b) { return a.text == b; }
};

using ResourceName = Name<struct ResourceNameKind>;
using ScriptName = Name<struct ScriptNameKind>;
using SoundName = Name<struct SoundNameKind>;
using MusicName = Name<struct MusicNameKind>;
using PictureName = Name<struct PictureNameKind>;
using ArtName = Name<struct ArtNameKind>;
using MovieName = Name<struct MovieNameKind>;
using AnimName = Name<struct AnimNameKind>;
using HandName = Name<struct HandNameKind>;
using EffectName = Name<struct EffectNameKind>;
using ObjectName = Name<struct ObjectNameKind>;
using WarpName = Name<struct WarpNameKind>;
using MeshName = Name<struct MeshNameKind>;
using TextKey = Name<struct TextKeyKind>;
using FontName = Name<struct FontNameKind>;
using LanguageCode = Name<struct LanguageCodeKind>;
using ShaderName = Name<struct ShaderNameKind>;

namespace resource {
// Being inline constexpr, each constant is one object shared by all source files that include this
// header, so there is no matching .cpp definition to keep in step. The length is worked out from
// the literal at compile time.
inline constexpr ResourceName rules{"rules"};
inline constexpr ResourceName hands{"hands"};
inline constexpr ResourceName scripts{"scripts"};
inline constexpr ResourceName anims{"anims"};
inline constexpr ResourceName scene{"scene"};
// The bound is deduced from the list, so the array grows with its entries and std::size gives 5
// here. It has to come after the constants because it names them. A constant left out of it still
// compiles and can still be used, but a walk over the array will not reach it. Most namespaces
// here reuse the name kAll, so reach it through its namespace; pulling in two of them with
// using-directives makes the bare name ambiguous.
inline constexpr ResourceName kAll[] = {
    rules, hands, scripts, anims, scene,
};
}  // namespace resource

namespace script {
// In this namespace the identifier and the text are spelled the same, but that is only a
// convention: the compiler would accept an identifier with some other name's text. A rename must
// change the declaration, the literal and the entry in kAll, and only a missed identifier is
// reported as an error.
inline constexpr ScriptName CS_Battle_Start{"CS_Battle_Start"};
inline constexpr ScriptName CS_Battle_Bottle_Confirm{"CS_Battle_Bottle_Confirm"};
inline constexpr ScriptName CS_Battle_Win{"CS_Battle_Win"};
// The zeros belong to the name, since it is compared as text: "CS_EVENT_10_0" would not equal it.
// The number cannot be rebuilt from an integer without restoring the padding.
inline constexpr ScriptName CS_EVENT_010_00{"CS_EVENT_010_00"};
inline constexpr ScriptName CS_Battle_Lose{"CS_Battle_Lose"};
inline constexpr ScriptName CS_Search_StartFromWin{"CS_Search_StartFromWin"};
inline constexpr ScriptName CS_Search_StartFromLose{"CS_Search_StartFromLose"};
inline constexpr ScriptName CS_EVENT_020_00{"CS_EVENT_020_00"};
inline constexpr ScriptName CS_Battle_GameOver{"CS_Battle_GameOver"};
// The piece after CS_EVENT_ is not a plain number here, unlike 000, 010 and 020 in the other event
// names. Code that parses that piece as an integer would fail on this one, so treat the whole name
// as one piece of text.
inline constexpr ScriptName CS_EVENT_END06_00{"CS_EVENT_END06_00"};
inline constexpr ScriptName CS_Battle_Glass_Wait_Select{"CS_Battle_Glass_Wait_Select"};
inline constexpr ScriptName CS_Battle_Glass_Selected{"CS_Battle_Glass_Selected"};
inline constexpr ScriptName CS_Battle_Trick_Wait_Select{"CS_Battle_Trick_Wait_Select"};
inline constexpr ScriptName CS_Battle_Trick_Select_End{"CS_Battle_Trick_Select_End"};
inline constexpr ScriptName CS_Battle_FamRule_Suggest{"CS_Battle_FamRule_Suggest"};
inline constexpr ScriptName CS_Battle_FamRule_CutIn{"CS_Battle_FamRule_CutIn"};
inline constexpr ScriptName CS_Battle_Pose{"CS_Battle_Pose"};
inline constexpr ScriptName CS_Battle_Cheers{"CS_Battle_Cheers"};
// This name carries ZolvaKiss but starts with CS_Battle_Trick_, so it is outside the CS_Trick_ run
// below and has no _Reaction partner.
inline constexpr ScriptName CS_Battle_Trick_ZolvaKiss_AfterCheer{"CS_Battle_Trick_ZolvaKiss_AfterCheer"};
inline constexpr ScriptName CS_Battle_Judge_Start{"CS_Battle_Judge_Start"};
inline constexpr ScriptName CS_Title_NewGame{"CS_Title_NewGame"};
// Declarations are not grouped strictly by prefix: this event name stands between two CS_Title_
// names. Search for the text before adding a name, because its place in the list will not show
// whether it is already there. Declaring the same identifier twice in the namespace is an error,
// but two identifiers with the same text are not.
inline constexpr ScriptName CS_EVENT_000_00{"CS_EVENT_000_00"};
inline constexpr ScriptName CS_Title_Continue{"CS_Title_Continue"};
inline constexpr ScriptName CS_Title_Exit{"CS_Title_Exit"};
inline constexpr ScriptName CS_Title_Settings{"CS_Title_Settings"};
inline constexpr ScriptName CS_Menu_Exit{"CS_Menu_Exit"};
inline constexpr ScriptName CS_Search_Rabbit{"CS_Search_Rabbit"};
inline constexpr ScriptName CS_Search_FamTalk_Normal{"CS_Search_FamTalk_Normal"};
inline constexpr ScriptName CS_Search_AcquireSoul{"CS_Search_AcquireSoul"};
// The second word is spelled Serach in both the identifier and the text, so a search of this list
// for CS_Search does not find it. Comparison is letter by letter, so the literal has to match the
// name used on the content side exactly.
inline constexpr ScriptName CS_Serach_ConfirmFinishSearch{"CS_Serach_ConfirmFinishSearch"};
// Starts a run of ten CS_Trick_ names, followed by ten more with _Reaction added, in the same
// order. In kAll the first run takes indices 30 to 39 and the second 40 to 49, so the partner of
// an entry sits ten places later.
inline constexpr ScriptName CS_Trick_Check{"CS_Trick_Check"};
inline constexpr ScriptName CS_Trick_TwoHand{"CS_Trick_TwoHand"};
inline constexpr ScriptName CS_Trick_CoolDown{"CS_Trick_CoolDown"};
inline constexpr ScriptName CS_Trick_DemonBlessing{"CS_Trick_DemonBlessing"};
inline constexpr ScriptName CS_Trick_MadnessBell{"CS_Trick_MadnessBell"};
inline constexpr ScriptName CS_Trick_Breakthrough{"CS_Trick_Breakthrough"};
inline constexpr ScriptName CS_Trick_Doping{"CS_Trick_Doping"};
inline constexpr ScriptName CS_Trick_HeavenHell{"CS_Trick_HeavenHell"};
inline constexpr ScriptName CS_Trick_ZolvaKiss{"CS_Trick_ZolvaKiss"};
inline constexpr ScriptName CS_Trick_ResetShot{"CS_Trick_ResetShot"};
// The partner of CS_Trick_Check, written out as a full literal. Nothing here joins the suffix on
// at run time, so the constant can be found by a plain text search. A new trick that has a
// reaction needs two constants and two entries in kAll, and putting them at the same place in both
// runs keeps the ten-place offset regular.
inline constexpr ScriptName CS_Trick_Check_Reaction{"CS_Trick_Check_Reaction"};
inline constexpr ScriptName CS_Trick_TwoHand_Reaction{"CS_Trick_TwoHand_Reaction"};
inline constexpr ScriptName CS_Trick_CoolDown_Reaction{"CS_Trick_CoolDown_Reaction"};
inline constexpr ScriptName CS_Trick_DemonBlessing_Reaction{"CS_Trick_DemonBlessing_Reaction"};
inline constexpr ScriptName CS_Trick_MadnessBell_Reaction{"CS_Trick_MadnessBell_Reaction"};
inline constexpr ScriptName CS_Trick_Breakthrough_Reaction{"CS_Trick_Breakthrough_Reaction"};
inline constexpr ScriptName CS_Trick_Doping_Reaction{"CS_Trick_Doping_Reaction"};
inline constexpr ScriptName CS_Trick_HeavenHell_Reaction{"CS_Trick_HeavenHell_Reaction"};
inline constexpr ScriptName CS_Trick_ZolvaKiss_Reaction{"CS_Trick_ZolvaKiss_Reaction"};
inline constexpr ScriptName CS_Trick_ResetShot_Reaction{"CS_Trick_ResetShot_Reaction"};
// Repeats the 50 constants above in declaration order. The entries are copies of the small view
// objects, so walking the array touches no script data and allocates nothing. The compiler does
// not notice an entry listed twice, which would only make a walk visit that name twice.
inline constexpr ScriptName kAll[] = {
    CS_Battle_Start,
    CS_Battle_Bottle_Confirm,
    CS_Battle_Win,
    CS_EVENT_010_00,
    CS_Battle_Lose,
    CS_Search_StartFromWin,
    CS_Search_StartFromLose,
    CS_EVENT_020_00,
    CS_Battle_GameOver,
    CS_EVENT_END06_00,
    CS_Battle_Glass_Wait_Select,
    CS_Battle_Glass_Selected,
    CS_Battle_Trick_Wait_Select,
    CS_Battle_Trick_Select_End,
    CS_Battle_FamRule_Suggest,
    CS_Battle_FamRule_CutIn,
    CS_Battle_Pose,
    CS_Battle_Cheers,
    CS_Battle_Trick_ZolvaKiss_AfterCheer,
    CS_Battle_Judge_Start,
    CS_Title_NewGame,
    CS_EVENT_000_00,
    CS_Title_Continue,
    CS_Title_Exit,
    CS_Title_Settings,
    CS_Menu_Exit,
    CS_Search_Rabbit,
    CS_Search_FamTalk_Normal,
    CS_Search_AcquireSoul,
    CS_Serach_ConfirmFinishSearch,
    CS_Trick_Check,
    CS_Trick_TwoHand,
    CS_Trick_CoolDown,
    CS_Trick_DemonBlessing,
    CS_Trick_MadnessBell,
    CS_Trick_Breakthrough,
    CS_Trick_Doping,
    CS_Trick_HeavenHell,
    CS_Trick_ZolvaKiss,
    CS_Trick_ResetShot,
    CS_Trick_Check_Reaction,
    CS_Trick_TwoHand_Reaction,
    CS_Trick_CoolDown_Reaction,
    CS_Trick_DemonBlessing_Reaction,
    CS_Trick_MadnessBell_Reaction,
    CS_Trick_Breakthrough_Reaction,
    CS_Trick_Doping_Reaction,
    CS_Trick_HeavenHell_Reaction,
    CS_Trick_ZolvaKiss_Reaction,
    CS_Trick_ResetShot_Reaction,
};
}  // namespace script

namespace sound {
// Sound names cannot be derived from script names by rule. Dropping CS_Trick_ and lowercasing
// turns CS_Trick_TwoHand into twohand, which fits trick_twohand, but CS_Trick_MadnessBell would
// give trick_madnessbell, and the name declared here is trick_bell. Pick the constant explicitly
// for each case.
inline constexpr SoundName trick_check_ignite{"trick_check_ignite"};
inline constexpr SoundName trick_twohand{"trick_twohand"};
inline constexpr SoundName trick_icepick{"trick_icepick"};
inline constexpr SoundName trick_demonblessing{"trick_demonblessing"};
inline constexpr SoundName trick_bell{"trick_bell"};
inline constexpr SoundName trick_hammer{"trick_hammer"};
inline constexpr SoundName trick_doping{"trick_doping"};
inline constexpr SoundName cointoss{"cointoss"};
inline constexpr SoundName kiss{"kiss"};
inline constexpr SoundName trick_resetshot{"trick_resetshot"};
// No underscore follows trick here, so a test for the prefix "trick_" leaves this name out, while
// a test for "trick" takes it in.
inline constexpr SoundName trickcardvanish{"trickcardvanish"};
inline constexpr SoundName putglass{"putglass"};
inline constexpr SoundName yourmemoopen{"yourmemoopen"};
// Word order differs between names: book_open and memo_open put the verb last, while openmenu,
// opendialog and openinfopanel put it first. A name therefore has to be taken from this list and
// cannot be composed from a verb and a noun.
inline constexpr SoundName book_open{"book_open"};
inline constexpr SoundName judgebottleslotin{"judgebottleslotin"};
inline constexpr SoundName openmenu{"openmenu"};
inline constexpr SoundName searchfocus{"searchfocus"};
inline constexpr SoundName gaincoins{"gaincoins"};
inline constexpr SoundName losecoins{"losecoins"};
inline constexpr SoundName extinguishlife{"extinguishlife"};
inline constexpr SoundName soul_interact{"soul_interact"};
inline constexpr SoundName checkbutton{"checkbutton"};
inline constexpr SoundName texttype_soul{"texttype_soul"};
inline constexpr SoundName focusbutton{"focusbutton"};
inline constexpr SoundName clickbutton{"clickbutton"};
inline constexpr SoundName switchtab{"switchtab"};
inline constexpr SoundName moveslider{"moveslider"};
inline constexpr SoundName cancelselected{"cancelselected"};
inline constexpr SoundName openinfopanel{"openinfopanel"};
inline constexpr SoundName bottlechange{"bottlechange"};
// The shorter name clickbutton is a prefix of this one, as cointoss is of cointoss_decided.
// Equality looks at the full length, 11 against 21 characters for the click pair, so the two stay
// distinct. A lookup that matched only the beginning of a name would mix them up.
inline constexpr SoundName clickbutton_important{"clickbutton_important"};
inline constexpr SoundName focusglass{"focusglass"};
inline constexpr SoundName selectglass{"selectglass"};
inline constexpr SoundName sealfemme{"sealfemme"};
inline constexpr SoundName taketrickcard{"taketrickcard"};
inline constexpr SoundName cointoss_decided{"cointoss_decided"};
inline constexpr SoundName textconfirm{"textconfirm"};
inline constexpr SoundName opendialog{"opendialog"};
inline constexpr SoundName focushand{"focushand"};
// The trailing 2 is part of this name and of the left-hand one below. No version without the digit
// is declared here, so dropping it would name something this list does not contain.
inline constexpr SoundName clickrighthand2{"clickrighthand2"};
inline constexpr SoundName clicklefthand2{"clicklefthand2"};
inline constexpr SoundName levelup{"levelup"};
inline constexpr SoundName memo_open{"memo_open"};
inline constexpr SoundName statup{"statup"};
inline constexpr SoundName rackdown{"rackdown"};
// The last four sounds form two pairs, with the _l name ahead of the _r name in each. They occupy
// indices 45 to 48 of kAll, and adding a sound anywhere before them shifts those positions.
inline constexpr SoundName footstep_bar_l{"footstep_bar_l"};
inline constexpr SoundName footstep_bar_r{"footstep_bar_r"};
inline constexpr SoundName footstep_toilet_l{"footstep_toilet_l"};
inline constexpr SoundName footstep_toilet_r{"footstep_toilet_r"};
// Covers the 49 names of this namespace only. The names under voice have the same SoundName type
// but a separate array, so code that must reach every SoundName has to walk both.
inline constexpr SoundName kAll[] = {
    trick_check_ignite,
    trick_twohand,
    trick_icepick,
    trick_demonblessing,
    trick_bell,
    trick_hammer,
    trick_doping,
    cointoss,
    kiss,
    trick_resetshot,
    trickcardvanish,
    putglass,
    yourmemoopen,
    book_open,
    judgebottleslotin,
    openmenu,
    searchfocus,
    gaincoins,
    losecoins,
    extinguishlife,
    soul_interact,
    checkbutton,
    texttype_soul,
    focusbutton,
    clickbutton,
    switchtab,
    moveslider,
    cancelselected,
    openinfopanel,
    bottlechange,
    clickbutton_important,
    focusglass,
    selectglass,
    sealfemme,
    taketrickcard,
    cointoss_decided,
    textconfirm,
    opendialog,
    focushand,
    clickrighthand2,
    clicklefthand2,
    levelup,
    memo_open,
    statup,
    rackdown,
    footstep_bar_l,
    footstep_bar_r,
    footstep_toilet_l,
    footstep_toilet_r,
};
}  // namespace sound

namespace voice {
// Typed SoundName, not a kind of its own, so these can be passed wherever a sound is accepted and
// the compiler will not tell the two groups apart. The separate namespace is what keeps them out
// of sound::kAll.
inline constexpr SoundName sys_startup_000{"sys_startup_000"};
inline constexpr SoundName sys_window_title_010{"sys_window_title_010"};
inline constexpr SoundName sys_window_title_020{"sys_window_title_020"};
inline constexpr SoundName kAll[] = {
    sys_startup_000,
    sys_window_title_010,
    sys_window_title_020,
};
}  // namespace voice

namespace music {
inline constexpr MusicName bgm010{"bgm010"};
// The _2 is part of the text, and no plain bgm150 is declared beside it. The numbers do not rise
// down the list either: 010, 150_2, 180, 120. An index into kAll therefore says nothing about the
// number in the name.
inline constexpr MusicName bgm150_2{"bgm150_2"};
inline constexpr MusicName bgm180{"bgm180"};
inline constexpr MusicName bgm120{"bgm120"};
inline constexpr MusicName kAll[] = {
    bgm010,
    bgm150_2,
    bgm180,
    bgm120,
};
}  // namespace music

namespace ui {
// The pictures in this namespace are named without a folder. Some ArtName constants further down
// begin with "ui/", and PictureName and ArtName do not convert into each other, so choose by the
// type the called function takes, not by the word ui.
inline constexpr PictureName btn_on{"btn_on"};
inline constexpr PictureName btn_off{"btn_off"};
inline constexpr PictureName panel{"panel"};
inline constexpr PictureName vignette{"vignette"};
inline constexpr PictureName pause{"pause"};
inline constexpr PictureName box{"box"};
inline constexpr PictureName frame{"frame"};
// Three logos stand against fifteen language codes, and the zh ending is not itself one of those
// codes, which are zh-hans and zh-hant. Joining "logo_" and a code therefore fails for most
// languages, for example logo_fr, so a caller has to map each language to one of these three.
inline constexpr PictureName logo_ja{"logo_ja"};
inline constexpr PictureName logo_zh{"logo_zh"};
inline constexpr PictureName logo_en{"logo_en"};
inline constexpr PictureName heading{"heading"};
inline constexpr PictureName btn_line{"btn_line"};
inline constexpr PictureName coinbar{"coinbar"};
inline constexpr PictureName checkbox{"checkbox"};
inline constexpr PictureName check{"check"};
inline constexpr PictureName banner{"banner"};
inline constexpr PictureName help{"help"};
inline constexpr PictureName obi_pink{"obi_pink"};
inline constexpr PictureName obi_green{"obi_green"};
inline constexpr PictureName coin{"coin"};
inline constexpr PictureName coin_back{"coin_back"};
inline constexpr PictureName brush{"brush"};
inline constexpr PictureName band{"band"};
// std::next has the same short name, so a using-directive for this namespace beside one for std
// can make a bare next ambiguous. Writing ui::next avoids that.
inline constexpr PictureName next{"next"};
inline constexpr PictureName xp_off{"xp_off"};
inline constexpr PictureName xp_on{"xp_on"};
inline constexpr PictureName hand_r{"hand_r"};
// The _on ending is added to the plain name for both hands, but the button pictures use btn_on and
// btn_off with no bare btn. Switching to another state by adding or removing a suffix works for
// the hands and not for the button.
inline constexpr PictureName hand_r_on{"hand_r_on"};
inline constexpr PictureName hand_l{"hand_l"};
inline constexpr PictureName hand_l_on{"hand_l_on"};
// Begins two runs of ten, p0 to p9 and then n0 to n9, with no gaps. In kAll they start at indices
// 30 and 40, so p7 is at 37 and n7 at 47. A picture inserted ahead of them would move both runs,
// so new entries disturb the least when added at the end.
inline constexpr PictureName p0{"p0"};
inline constexpr PictureName p1{"p1"};
inline constexpr PictureName p2{"p2"};
inline constexpr PictureName p3{"p3"};
inline constexpr PictureName p4{"p4"};
inline constexpr PictureName p5{"p5"};
inline constexpr PictureName p6{"p6"};
inline constexpr PictureName p7{"p7"};
inline constexpr PictureName p8{"p8"};
inline constexpr PictureName p9{"p9"};
inline constexpr PictureName n0{"n0"};
inline constexpr PictureName n1{"n1"};
inline constexpr PictureName n2{"n2"};
inline constexpr PictureName n3{"n3"};
inline constexpr PictureName n4{"n4"};
inline constexpr PictureName n5{"n5"};
inline constexpr PictureName n6{"n6"};
inline constexpr PictureName n7{"n7"};
inline constexpr PictureName n8{"n8"};
inline constexpr PictureName n9{"n9"};
// Laid out as five rows of ten, which makes the 50 entries easy to count against the declarations:
// the first three rows hold the mixed names, and the last two hold the p and n runs.
inline constexpr PictureName kAll[] = {
    btn_on,    btn_off,  panel,   vignette, pause,  box,    frame,  logo_ja,   logo_zh,   logo_en,
    heading,   btn_line, coinbar, checkbox, check,  banner, help,   obi_pink,  obi_green, coin,
    coin_back, brush,    band,    next,     xp_off, xp_on,  hand_r, hand_r_on, hand_l,    hand_l_on,
    p0,        p1,       p2,      p3,       p4,     p5,     p6,     p7,        p8,        p9,
    n0,        n1,       n2,      n3,       n4,     n5,     n6,     n7,        n8,        n9,
};
}  // namespace ui

namespace art {
// The identifier drops the folder because a slash cannot appear in a C++ name, so art::noise
// stands for "ui/noise". Use the constant's text, not its identifier, when building or comparing a
// path. The first six entries carry this prefix; the drinks and cards after them have none.
inline constexpr ArtName noise{"ui/noise"};
inline constexpr ArtName cardback{"ui/cardback"};
inline constexpr ArtName doll{"ui/doll"};
inline constexpr ArtName nopuke{"ui/nopuke"};
inline constexpr ArtName divider{"ui/divider"};
inline constexpr ArtName boardline{"ui/boardline"};
// The numbers go 10, 20, 30, 40 and then jump to 120, so a loop in steps of ten would produce
// names such as drink50 that are not declared here.
inline constexpr ArtName drink10{"drink10"};
inline constexpr ArtName drink20{"drink20"};
inline constexpr ArtName drink30{"drink30"};
inline constexpr ArtName drink40{"drink40"};
inline constexpr ArtName drink120{"drink120"};
// Starts a run of ten cards numbered from 1, each ending in _0. The run begins at index 11 of
// kAll, so card n sits at index 10 + n: card1_0 at 11 and card10_0 at 20. The order is numeric,
// and sorting by text would put card10_0 ahead of card1_0, because the character 0 comes before
// the underscore.
inline constexpr ArtName card1_0{"card1_0"};
inline constexpr ArtName card2_0{"card2_0"};
inline constexpr ArtName card3_0{"card3_0"};
inline constexpr ArtName card4_0{"card4_0"};
inline constexpr ArtName card5_0{"card5_0"};
inline constexpr ArtName card6_0{"card6_0"};
inline constexpr ArtName card7_0{"card7_0"};
inline constexpr ArtName card8_0{"card8_0"};
inline constexpr ArtName card9_0{"card9_0"};
inline constexpr ArtName card10_0{"card10_0"};
inline constexpr ArtName kAll[] = {
    noise,   cardback, doll,    nopuke,  divider, boardline, drink10, drink20, drink30, drink40,  drink120,
    card1_0, card2_0,  card3_0, card4_0, card5_0, card6_0,   card7_0, card8_0, card9_0, card10_0,
};
}  // namespace art

namespace movie {
// The endings jp and sc do not occur among the language codes below, where the nearest spelling to
// jp is ja. A movie name therefore cannot be made by appending a code; a caller has to choose
// between the three explicitly.
inline constexpr MovieName t_prerender_op_jp{"t_prerender_op_jp"};
inline constexpr MovieName t_prerender_op_sc{"t_prerender_op_sc"};
inline constexpr MovieName t_prerender_op_en{"t_prerender_op_en"};
inline constexpr MovieName t_prerender_title{"t_prerender_title"};
// Movies have two arrays and no kAll, so code that needs all four names must walk this one and
// kTitle. Indices 0, 1 and 2 are the jp, sc and en versions, and reordering the list changes what
// an index means.
inline constexpr MovieName kOpening[] = {
    t_prerender_op_jp,
    t_prerender_op_sc,
    t_prerender_op_en,
};
// An array with one element, so that the title movie can be walked with the same loop as the other
// lists and a second one can be added without changing that loop.
inline constexpr MovieName kTitle[] = {
    t_prerender_title,
};
}  // namespace movie

namespace fam {
inline constexpr AnimName Idle{"Idle"};
inline constexpr AnimName DA_FamAnim_Idle_A_02{"DA_FamAnim_Idle_A_02"};
inline constexpr AnimName Shuffle{"Shuffle"};
inline constexpr AnimName Suggest{"Suggest"};
// The text has a dot where the identifier has an underscore, since a dot is not allowed in a C++
// name. Suggest without the suffix is a separate entry, so "Suggest.Yes" has to be matched whole
// and not cut at the dot.
inline constexpr AnimName Suggest_Yes{"Suggest.Yes"};
inline constexpr AnimName Win_A{"Win.A"};
inline constexpr AnimName Cheers{"Cheers"};
inline constexpr AnimName Drink_Strong{"Drink.Strong"};
inline constexpr AnimName Drink_Weak{"Drink.Weak"};
inline constexpr AnimName Result_Strong{"Result.Strong"};
inline constexpr AnimName Result_Weak{"Result.Weak"};
// Underscores cannot be turned back into dots by rule to recover the text: Win_A stands for
// "Win.A", but DA_FamAnim_Idle_A_02 keeps its underscores in the text as well. Read the text
// member instead of converting an identifier.
inline constexpr AnimName kAll[] = {
    Idle,   DA_FamAnim_Idle_A_02, Shuffle,    Suggest,       Suggest_Yes, Win_A,
    Cheers, Drink_Strong,         Drink_Weak, Result_Strong, Result_Weak,
};
}  // namespace fam

namespace hand {
// These are lower case, while the AnimName texts above start with capitals. Since comparison is
// case-sensitive, hand::cheer and fam::Cheers differ in case, in the final s and in type, and one
// cannot stand in for the other.
inline constexpr HandName wait{"wait"};
inline constexpr HandName yes{"yes"};
inline constexpr HandName no{"no"};
inline constexpr HandName cheer{"cheer"};
inline constexpr HandName drink{"drink"};
inline constexpr HandName kAll[] = {
    wait, yes, no, cheer, drink,
};
}  // namespace hand

namespace effect {
inline constexpr EffectName start{"start"};
inline constexpr EffectName loop{"loop"};
// POSIX systems declare a global function with this name. Inside the namespace the constant hides
// it, but a using-directive at file scope may make a bare select ambiguous, so write
// effect::select.
inline constexpr EffectName select{"select"};
inline constexpr EffectName fire{"fire"};
inline constexpr EffectName thunder{"thunder"};
inline constexpr EffectName hammer{"hammer"};
inline constexpr EffectName smoke{"smoke"};
inline constexpr EffectName confuse{"confuse"};
inline constexpr EffectName kAll[] = {
    start, loop, select, fire, thunder, hammer, smoke, confuse,
};
}  // namespace effect

namespace fallback {
// The namespace name and the type name do not match here: this is an ObjectName under fallback,
// just as ui holds PictureName and fam holds AnimName. Go by the declared type when looking for
// what a function accepts.
inline constexpr ObjectName glass{"glass"};
inline constexpr ObjectName kAll[] = {
    glass,
};
}  // namespace fallback

namespace warp {
inline constexpr WarpName AfterInteractGlass{"AfterInteractGlass"};
// Capitals and underscores are mixed within this short list, with OP_EnterBar beside
// AfterInteractGlass, so copy the spelling exactly. There is no case folding in the comparison.
inline constexpr WarpName OP_EnterBar{"OP_EnterBar"};
inline constexpr WarpName Lose{"Lose"};
inline constexpr WarpName kAll[] = {
    AfterInteractGlass,
    OP_EnterBar,
    Lose,
};
}  // namespace warp

namespace mesh {
inline constexpr MeshName sm_chainshelf01{"sm_chainshelf01"};
inline constexpr MeshName sm_board01{"sm_board01"};
inline constexpr MeshName sm_boardtube01{"sm_boardtube01"};
inline constexpr MeshName sm_boardliquid_wave{"sm_boardliquid_wave"};
// The one mesh name without the sm_ prefix. A filter on that prefix would miss it, and code that
// adds the prefix itself would get this name wrong.
inline constexpr MeshName sphere{"sphere"};
inline constexpr MeshName kAll[] = {
    sm_chainshelf01, sm_board01, sm_boardtube01, sm_boardliquid_wave, sphere,
};
}  // namespace mesh

namespace text {
// A TextKey holds the key and not the words shown to the player, so printing it directly shows the
// key itself. This namespace is also called text, like the member of Name, but the two do not
// clash: text::HELP_000_TITLE.text reaches the key's characters.
inline constexpr TextKey SYS_05BTN_INT_000{"SYS_05BTN_INT_000"};
inline constexpr TextKey SYS_05BTN_SET_061{"SYS_05BTN_SET_061"};
inline constexpr TextKey SYS_05BTN_SET_062{"SYS_05BTN_SET_062"};
inline constexpr TextKey SYS_05BTN_TTL_080{"SYS_05BTN_TTL_080"};
inline constexpr TextKey SYS_05BTN_END_000{"SYS_05BTN_END_000"};
inline constexpr TextKey SYS_05BTN_TTL_000{"SYS_05BTN_TTL_000"};
inline constexpr TextKey SYS_05BTN_TTL_090{"SYS_05BTN_TTL_090"};
inline constexpr TextKey SYS_05BTN_MOV_000{"SYS_05BTN_MOV_000"};
inline constexpr TextKey SYS_05BTN_BOARD_000{"SYS_05BTN_BOARD_000"};
inline constexpr TextKey SYS_05BTN_BOARD_010{"SYS_05BTN_BOARD_010"};
inline constexpr TextKey SYS_05BTN_MNU_051{"SYS_05BTN_MNU_051"};
inline constexpr TextKey SYS_05BTN_ING_030{"SYS_05BTN_ING_030"};
inline constexpr TextKey SYS_05BTN_MNU_014{"SYS_05BTN_MNU_014"};
inline constexpr TextKey SYS_05BTN_MNU_060{"SYS_05BTN_MNU_060"};
inline constexpr TextKey SYS_05BTN_EVT_000{"SYS_05BTN_EVT_000"};
inline constexpr TextKey SYS_ATTENTION_010{"SYS_ATTENTION_010"};
inline constexpr TextKey SYS_ATTENTION_020{"SYS_ATTENTION_020"};
inline constexpr TextKey SYS_05BTN_SET_052{"SYS_05BTN_SET_052"};
inline constexpr TextKey SYS_05BTN_END_020{"SYS_05BTN_END_020"};
inline constexpr TextKey SYS_05BTN_SET_000{"SYS_05BTN_SET_000"};
inline constexpr TextKey SYS_05BTN_TTL_030{"SYS_05BTN_TTL_030"};
// Declared with a _TITLE ending but without a _TEXT partner in this list, unlike the help, memo
// and difficulty entries. Code that replaces one ending with the other must not assume that the
// result is a declared key.
inline constexpr TextKey SYS_DIALOGUE_ASHVIGIL_TITLE{"SYS_DIALOGUE_ASHVIGIL_TITLE"};
inline constexpr TextKey SYS_05BTN_TTL_061{"SYS_05BTN_TTL_061"};
// From here the TTL numbers run without gaps from 070 to 077, while the neighbouring ones jump, as
// from 061 to 070. Elsewhere in the list the numbers have holes and are out of order, so a key
// that follows from counting may not be declared.
inline constexpr TextKey SYS_05BTN_TTL_070{"SYS_05BTN_TTL_070"};
inline constexpr TextKey SYS_05BTN_TTL_071{"SYS_05BTN_TTL_071"};
inline constexpr TextKey SYS_05BTN_TTL_072{"SYS_05BTN_TTL_072"};
inline constexpr TextKey SYS_05BTN_TTL_073{"SYS_05BTN_TTL_073"};
inline constexpr TextKey SYS_05BTN_TTL_074{"SYS_05BTN_TTL_074"};
inline constexpr TextKey SYS_05BTN_TTL_075{"SYS_05BTN_TTL_075"};
inline constexpr TextKey SYS_05BTN_TTL_076{"SYS_05BTN_TTL_076"};
inline constexpr TextKey SYS_05BTN_TTL_077{"SYS_05BTN_TTL_077"};
// Not the same key as SYS_05BTN_SET_020 a few entries below, although both end in 020. The full
// prefix is what separates them.
inline constexpr TextKey SYS_SETTINGS_020{"SYS_SETTINGS_020"};
inline constexpr TextKey SYS_05BTN_SET_010{"SYS_05BTN_SET_010"};
inline constexpr TextKey SYS_05BTN_SET_011{"SYS_05BTN_SET_011"};
inline constexpr TextKey SYS_05BTN_SET_012{"SYS_05BTN_SET_012"};
inline constexpr TextKey SYS_05BTN_SET_020{"SYS_05BTN_SET_020"};
inline constexpr TextKey SYS_05BTN_SET_030{"SYS_05BTN_SET_030"};
inline constexpr TextKey SYS_05BTN_SET_033{"SYS_05BTN_SET_033"};
inline constexpr TextKey SYS_05BTN_SET_034{"SYS_05BTN_SET_034"};
inline constexpr TextKey SYS_05BTN_SET_035{"SYS_05BTN_SET_035"};
inline constexpr TextKey SYS_05BTN_SET_036{"SYS_05BTN_SET_036"};
inline constexpr TextKey SYS_05BTN_SET_037{"SYS_05BTN_SET_037"};
inline constexpr TextKey SYS_05BTN_SET_038{"SYS_05BTN_SET_038"};
inline constexpr TextKey SYS_05BTN_SET_043{"SYS_05BTN_SET_043"};
// This key is also the beginning of the four keys after it, which add 01 or 02 and then _TITLE or
// _TEXT. A prefix search for it returns all five, so use full equality to find this one alone.
inline constexpr TextKey SYS_SELECT_DIFFICULTY{"SYS_SELECT_DIFFICULTY"};
inline constexpr TextKey SYS_SELECT_DIFFICULTY_01_TITLE{"SYS_SELECT_DIFFICULTY_01_TITLE"};
inline constexpr TextKey SYS_SELECT_DIFFICULTY_01_TEXT{"SYS_SELECT_DIFFICULTY_01_TEXT"};
inline constexpr TextKey SYS_SELECT_DIFFICULTY_02_TITLE{"SYS_SELECT_DIFFICULTY_02_TITLE"};
inline constexpr TextKey SYS_SELECT_DIFFICULTY_02_TEXT{"SYS_SELECT_DIFFICULTY_02_TEXT"};
inline constexpr TextKey SYS_05BTN_SET_051{"SYS_05BTN_SET_051"};
inline constexpr TextKey SYS_05BTN_TURN_020{"SYS_05BTN_TURN_020"};
inline constexpr TextKey SYS_05BTN_ING_091{"SYS_05BTN_ING_091"};
inline constexpr TextKey SYS_05BTN_ING_090{"SYS_05BTN_ING_090"};
inline constexpr TextKey SYS_05BTN_ING_010{"SYS_05BTN_ING_010"};
inline constexpr TextKey SYS_05BTN_ING_011{"SYS_05BTN_ING_011"};
inline constexpr TextKey SYS_05BTN_ING_012{"SYS_05BTN_ING_012"};
inline constexpr TextKey SYS_05BTN_ING_000{"SYS_05BTN_ING_000"};
inline constexpr TextKey SYS_05BTN_ING_001{"SYS_05BTN_ING_001"};
inline constexpr TextKey SYS_BATTLE_GRASSCHOSEN{"SYS_BATTLE_GRASSCHOSEN"};
inline constexpr TextKey SYS_05BTN_ING_051{"SYS_05BTN_ING_051"};
inline constexpr TextKey SYS_05BTN_ING_080{"SYS_05BTN_ING_080"};
inline constexpr TextKey SYS_05BTN_ING_081{"SYS_05BTN_ING_081"};
inline constexpr TextKey SYS_05BTN_DRK_SOUL_000{"SYS_05BTN_DRK_SOUL_000"};
inline constexpr TextKey SYS_05BTN_DRK_SOUL_010{"SYS_05BTN_DRK_SOUL_010"};
inline constexpr TextKey SYS_BAR_FEMME{"SYS_BAR_FEMME"};
inline constexpr TextKey SYS_AUTOSAVE_000{"SYS_AUTOSAVE_000"};
inline constexpr TextKey SYS_05BTN_MNU_015{"SYS_05BTN_MNU_015"};
inline constexpr TextKey SYS_05BTN_MNU_020{"SYS_05BTN_MNU_020"};
inline constexpr TextKey SYS_05BTN_MNU_021{"SYS_05BTN_MNU_021"};
inline constexpr TextKey SYS_05BTN_MNU_022{"SYS_05BTN_MNU_022"};
inline constexpr TextKey SYS_05BTN_MNU_023{"SYS_05BTN_MNU_023"};
inline constexpr TextKey SYS_05BTN_MNU_024{"SYS_05BTN_MNU_024"};
inline constexpr TextKey SYS_05BTN_MNU_000{"SYS_05BTN_MNU_000"};
inline constexpr TextKey SYS_05BTN_MNU_011{"SYS_05BTN_MNU_011"};
inline constexpr TextKey SYS_05BTN_TURN_000{"SYS_05BTN_TURN_000"};
inline constexpr TextKey SYS_05BTN_TURN_010{"SYS_05BTN_TURN_010"};
inline constexpr TextKey SYS_05BTN_MNU_010{"SYS_05BTN_MNU_010"};
inline constexpr TextKey SYS_05BTN_MNU_012{"SYS_05BTN_MNU_012"};
inline constexpr TextKey SYS_05BTN_MNU_040{"SYS_05BTN_MNU_040"};
inline constexpr TextKey SYS_05BTN_MNU_013{"SYS_05BTN_MNU_013"};
inline constexpr TextKey SYS_05BTN_MNU_041{"SYS_05BTN_MNU_041"};
inline constexpr TextKey SYS_05BTN_MNU_030{"SYS_05BTN_MNU_030"};
inline constexpr TextKey SYS_05BTN_MNU_050{"SYS_05BTN_MNU_050"};
inline constexpr TextKey SYS_BAR_TIPS{"SYS_BAR_TIPS"};
// Help entries come in title and text pairs numbered in tens from 000 to 060. They start at index
// 84 of kAll with the title first, so HELP_030_TITLE is at 84 + 2 * 3 = 90 and its text at 91.
// That arithmetic fails as soon as a key is inserted earlier in the list.
inline constexpr TextKey HELP_000_TITLE{"HELP_000_TITLE"};
inline constexpr TextKey HELP_000_TEXT{"HELP_000_TEXT"};
inline constexpr TextKey HELP_010_TITLE{"HELP_010_TITLE"};
inline constexpr TextKey HELP_010_TEXT{"HELP_010_TEXT"};
inline constexpr TextKey HELP_020_TITLE{"HELP_020_TITLE"};
inline constexpr TextKey HELP_020_TEXT{"HELP_020_TEXT"};
inline constexpr TextKey HELP_030_TITLE{"HELP_030_TITLE"};
inline constexpr TextKey HELP_030_TEXT{"HELP_030_TEXT"};
inline constexpr TextKey HELP_040_TITLE{"HELP_040_TITLE"};
inline constexpr TextKey HELP_040_TEXT{"HELP_040_TEXT"};
inline constexpr TextKey HELP_050_TITLE{"HELP_050_TITLE"};
inline constexpr TextKey HELP_050_TEXT{"HELP_050_TEXT"};
inline constexpr TextKey HELP_060_TITLE{"HELP_060_TITLE"};
inline constexpr TextKey HELP_060_TEXT{"HELP_060_TEXT"};
// Trophy entries pair _NAME with _TEXT, where the help and memo entries use _TITLE. The numbering
// starts at 02 and ends at 35, with 08 and 32 absent, which leaves 32 pairs.
inline constexpr TextKey TROPHY_02_NAME{"TROPHY_02_NAME"};
inline constexpr TextKey TROPHY_02_TEXT{"TROPHY_02_TEXT"};
inline constexpr TextKey TROPHY_03_NAME{"TROPHY_03_NAME"};
inline constexpr TextKey TROPHY_03_TEXT{"TROPHY_03_TEXT"};
inline constexpr TextKey TROPHY_04_NAME{"TROPHY_04_NAME"};
inline constexpr TextKey TROPHY_04_TEXT{"TROPHY_04_TEXT"};
inline constexpr TextKey TROPHY_05_NAME{"TROPHY_05_NAME"};
inline constexpr TextKey TROPHY_05_TEXT{"TROPHY_05_TEXT"};
inline constexpr TextKey TROPHY_06_NAME{"TROPHY_06_NAME"};
inline constexpr TextKey TROPHY_06_TEXT{"TROPHY_06_TEXT"};
inline constexpr TextKey TROPHY_07_NAME{"TROPHY_07_NAME"};
inline constexpr TextKey TROPHY_07_TEXT{"TROPHY_07_TEXT"};
// The number 08 is skipped, so positions no longer follow from the trophy number. TROPHY_02_NAME
// is at index 98 of kAll, and plain counting would put this one at 98 + 2 * 7 = 112, but it is at
// 110. Find a trophy by its key and not by its position.
inline constexpr TextKey TROPHY_09_NAME{"TROPHY_09_NAME"};
inline constexpr TextKey TROPHY_09_TEXT{"TROPHY_09_TEXT"};
inline constexpr TextKey TROPHY_10_NAME{"TROPHY_10_NAME"};
inline constexpr TextKey TROPHY_10_TEXT{"TROPHY_10_TEXT"};
inline constexpr TextKey TROPHY_11_NAME{"TROPHY_11_NAME"};
inline constexpr TextKey TROPHY_11_TEXT{"TROPHY_11_TEXT"};
inline constexpr TextKey TROPHY_12_NAME{"TROPHY_12_NAME"};
inline constexpr TextKey TROPHY_12_TEXT{"TROPHY_12_TEXT"};
inline constexpr TextKey TROPHY_13_NAME{"TROPHY_13_NAME"};
inline constexpr TextKey TROPHY_13_TEXT{"TROPHY_13_TEXT"};
inline constexpr TextKey TROPHY_14_NAME{"TROPHY_14_NAME"};
inline constexpr TextKey TROPHY_14_TEXT{"TROPHY_14_TEXT"};
inline constexpr TextKey TROPHY_15_NAME{"TROPHY_15_NAME"};
inline constexpr TextKey TROPHY_15_TEXT{"TROPHY_15_TEXT"};
inline constexpr TextKey TROPHY_16_NAME{"TROPHY_16_NAME"};
inline constexpr TextKey TROPHY_16_TEXT{"TROPHY_16_TEXT"};
inline constexpr TextKey TROPHY_17_NAME{"TROPHY_17_NAME"};
inline constexpr TextKey TROPHY_17_TEXT{"TROPHY_17_TEXT"};
inline constexpr TextKey TROPHY_18_NAME{"TROPHY_18_NAME"};
inline constexpr TextKey TROPHY_18_TEXT{"TROPHY_18_TEXT"};
inline constexpr TextKey TROPHY_19_NAME{"TROPHY_19_NAME"};
inline constexpr TextKey TROPHY_19_TEXT{"TROPHY_19_TEXT"};
inline constexpr TextKey TROPHY_20_NAME{"TROPHY_20_NAME"};
inline constexpr TextKey TROPHY_20_TEXT{"TROPHY_20_TEXT"};
inline constexpr TextKey TROPHY_21_NAME{"TROPHY_21_NAME"};
inline constexpr TextKey TROPHY_21_TEXT{"TROPHY_21_TEXT"};
inline constexpr TextKey TROPHY_22_NAME{"TROPHY_22_NAME"};
inline constexpr TextKey TROPHY_22_TEXT{"TROPHY_22_TEXT"};
inline constexpr TextKey TROPHY_23_NAME{"TROPHY_23_NAME"};
inline constexpr TextKey TROPHY_23_TEXT{"TROPHY_23_TEXT"};
inline constexpr TextKey TROPHY_24_NAME{"TROPHY_24_NAME"};
inline constexpr TextKey TROPHY_24_TEXT{"TROPHY_24_TEXT"};
inline constexpr TextKey TROPHY_25_NAME{"TROPHY_25_NAME"};
inline constexpr TextKey TROPHY_25_TEXT{"TROPHY_25_TEXT"};
inline constexpr TextKey TROPHY_26_NAME{"TROPHY_26_NAME"};
inline constexpr TextKey TROPHY_26_TEXT{"TROPHY_26_TEXT"};
inline constexpr TextKey TROPHY_27_NAME{"TROPHY_27_NAME"};
inline constexpr TextKey TROPHY_27_TEXT{"TROPHY_27_TEXT"};
inline constexpr TextKey TROPHY_28_NAME{"TROPHY_28_NAME"};
inline constexpr TextKey TROPHY_28_TEXT{"TROPHY_28_TEXT"};
inline constexpr TextKey TROPHY_29_NAME{"TROPHY_29_NAME"};
inline constexpr TextKey TROPHY_29_TEXT{"TROPHY_29_TEXT"};
inline constexpr TextKey TROPHY_30_NAME{"TROPHY_30_NAME"};
inline constexpr TextKey TROPHY_30_TEXT{"TROPHY_30_TEXT"};
inline constexpr TextKey TROPHY_31_NAME{"TROPHY_31_NAME"};
inline constexpr TextKey TROPHY_31_TEXT{"TROPHY_31_TEXT"};
// The second gap: 32 has no entry. A loop that builds keys for 02 to 35 would ask for two numbers
// that are not declared here.
inline constexpr TextKey TROPHY_33_NAME{"TROPHY_33_NAME"};
inline constexpr TextKey TROPHY_33_TEXT{"TROPHY_33_TEXT"};
inline constexpr TextKey TROPHY_34_NAME{"TROPHY_34_NAME"};
inline constexpr TextKey TROPHY_34_TEXT{"TROPHY_34_TEXT"};
inline constexpr TextKey TROPHY_35_NAME{"TROPHY_35_NAME"};
inline constexpr TextKey TROPHY_35_TEXT{"TROPHY_35_TEXT"};
// Memo pairs cover the tens from 000 to 150 but are not in numeric order: 000 is followed by 090
// and then 120. Three SYS_DIALOGUE_FEMMEART pairs are mixed in, giving 19 pairs in all. Sorting
// this part would change the position of most entries in kAll if the array were sorted to match.
inline constexpr TextKey SYS_MEMO_000_TITLE{"SYS_MEMO_000_TITLE"};
inline constexpr TextKey SYS_MEMO_000_TEXT{"SYS_MEMO_000_TEXT"};
inline constexpr TextKey SYS_MEMO_090_TITLE{"SYS_MEMO_090_TITLE"};
inline constexpr TextKey SYS_MEMO_090_TEXT{"SYS_MEMO_090_TEXT"};
inline constexpr TextKey SYS_MEMO_120_TITLE{"SYS_MEMO_120_TITLE"};
inline constexpr TextKey SYS_MEMO_120_TEXT{"SYS_MEMO_120_TEXT"};
inline constexpr TextKey SYS_MEMO_020_TITLE{"SYS_MEMO_020_TITLE"};
inline constexpr TextKey SYS_MEMO_020_TEXT{"SYS_MEMO_020_TEXT"};
inline constexpr TextKey SYS_MEMO_070_TITLE{"SYS_MEMO_070_TITLE"};
inline constexpr TextKey SYS_MEMO_070_TEXT{"SYS_MEMO_070_TEXT"};
inline constexpr TextKey SYS_MEMO_140_TITLE{"SYS_MEMO_140_TITLE"};
inline constexpr TextKey SYS_MEMO_140_TEXT{"SYS_MEMO_140_TEXT"};
inline constexpr TextKey SYS_MEMO_040_TITLE{"SYS_MEMO_040_TITLE"};
inline constexpr TextKey SYS_MEMO_040_TEXT{"SYS_MEMO_040_TEXT"};
inline constexpr TextKey SYS_MEMO_080_TITLE{"SYS_MEMO_080_TITLE"};
inline constexpr TextKey SYS_MEMO_080_TEXT{"SYS_MEMO_080_TEXT"};
inline constexpr TextKey SYS_DIALOGUE_FEMMEART_01_TITLE{"SYS_DIALOGUE_FEMMEART_01_TITLE"};
inline constexpr TextKey SYS_DIALOGUE_FEMMEART_01_TEXT{"SYS_DIALOGUE_FEMMEART_01_TEXT"};
inline constexpr TextKey SYS_MEMO_050_TITLE{"SYS_MEMO_050_TITLE"};
inline constexpr TextKey SYS_MEMO_050_TEXT{"SYS_MEMO_050_TEXT"};
inline constexpr TextKey SYS_MEMO_030_TITLE{"SYS_MEMO_030_TITLE"};
inline constexpr TextKey SYS_MEMO_030_TEXT{"SYS_MEMO_030_TEXT"};
inline constexpr TextKey SYS_DIALOGUE_FEMMEART_02_TITLE{"SYS_DIALOGUE_FEMMEART_02_TITLE"};
inline constexpr TextKey SYS_DIALOGUE_FEMMEART_02_TEXT{"SYS_DIALOGUE_FEMMEART_02_TEXT"};
inline constexpr TextKey SYS_MEMO_010_TITLE{"SYS_MEMO_010_TITLE"};
inline constexpr TextKey SYS_MEMO_010_TEXT{"SYS_MEMO_010_TEXT"};
inline constexpr TextKey SYS_MEMO_100_TITLE{"SYS_MEMO_100_TITLE"};
inline constexpr TextKey SYS_MEMO_100_TEXT{"SYS_MEMO_100_TEXT"};
inline constexpr TextKey SYS_DIALOGUE_FEMMEART_03_TITLE{"SYS_DIALOGUE_FEMMEART_03_TITLE"};
inline constexpr TextKey SYS_DIALOGUE_FEMMEART_03_TEXT{"SYS_DIALOGUE_FEMMEART_03_TEXT"};
inline constexpr TextKey SYS_MEMO_060_TITLE{"SYS_MEMO_060_TITLE"};
inline constexpr TextKey SYS_MEMO_060_TEXT{"SYS_MEMO_060_TEXT"};
inline constexpr TextKey SYS_MEMO_110_TITLE{"SYS_MEMO_110_TITLE"};
inline constexpr TextKey SYS_MEMO_110_TEXT{"SYS_MEMO_110_TEXT"};
inline constexpr TextKey SYS_MEMO_130_TITLE{"SYS_MEMO_130_TITLE"};
inline constexpr TextKey SYS_MEMO_130_TEXT{"SYS_MEMO_130_TEXT"};
inline constexpr TextKey SYS_MEMO_150_TITLE{"SYS_MEMO_150_TITLE"};
inline constexpr TextKey SYS_MEMO_150_TEXT{"SYS_MEMO_150_TEXT"};
// Holds 200 keys in the order they are declared, which lets the two lists be compared side by
// side. A key added above and forgotten here gives no compile error.
inline constexpr TextKey kAll[] = {
    SYS_05BTN_INT_000,
    SYS_05BTN_SET_061,
    SYS_05BTN_SET_062,
    SYS_05BTN_TTL_080,
    SYS_05BTN_END_000,
    SYS_05BTN_TTL_000,
    SYS_05BTN_TTL_090,
    SYS_05BTN_MOV_000,
    SYS_05BTN_BOARD_000,
    SYS_05BTN_BOARD_010,
    SYS_05BTN_MNU_051,
    SYS_05BTN_ING_030,
    SYS_05BTN_MNU_014,
    SYS_05BTN_MNU_060,
    SYS_05BTN_EVT_000,
    SYS_ATTENTION_010,
    SYS_ATTENTION_020,
    SYS_05BTN_SET_052,
    SYS_05BTN_END_020,
    SYS_05BTN_SET_000,
    SYS_05BTN_TTL_030,
    SYS_DIALOGUE_ASHVIGIL_TITLE,
    SYS_05BTN_TTL_061,
    SYS_05BTN_TTL_070,
    SYS_05BTN_TTL_071,
    SYS_05BTN_TTL_072,
    SYS_05BTN_TTL_073,
    SYS_05BTN_TTL_074,
    SYS_05BTN_TTL_075,
    SYS_05BTN_TTL_076,
    SYS_05BTN_TTL_077,
    SYS_SETTINGS_020,
    SYS_05BTN_SET_010,
    SYS_05BTN_SET_011,
    SYS_05BTN_SET_012,
    SYS_05BTN_SET_020,
    SYS_05BTN_SET_030,
    SYS_05BTN_SET_033,
    SYS_05BTN_SET_034,
    SYS_05BTN_SET_035,
    SYS_05BTN_SET_036,
    SYS_05BTN_SET_037,
    SYS_05BTN_SET_038,
    SYS_05BTN_SET_043,
    SYS_SELECT_DIFFICULTY,
    SYS_SELECT_DIFFICULTY_01_TITLE,
    SYS_SELECT_DIFFICULTY_01_TEXT,
    SYS_SELECT_DIFFICULTY_02_TITLE,
    SYS_SELECT_DIFFICULTY_02_TEXT,
    SYS_05BTN_SET_051,
    SYS_05BTN_TURN_020,
    SYS_05BTN_ING_091,
    SYS_05BTN_ING_090,
    SYS_05BTN_ING_010,
    SYS_05BTN_ING_011,
    SYS_05BTN_ING_012,
    SYS_05BTN_ING_000,
    SYS_05BTN_ING_001,
    SYS_BATTLE_GRASSCHOSEN,
    SYS_05BTN_ING_051,
    SYS_05BTN_ING_080,
    SYS_05BTN_ING_081,
    SYS_05BTN_DRK_SOUL_000,
    SYS_05BTN_DRK_SOUL_010,
    SYS_BAR_FEMME,
    SYS_AUTOSAVE_000,
    SYS_05BTN_MNU_015,
    SYS_05BTN_MNU_020,
    SYS_05BTN_MNU_021,
    SYS_05BTN_MNU_022,
    SYS_05BTN_MNU_023,
    SYS_05BTN_MNU_024,
    SYS_05BTN_MNU_000,
    SYS_05BTN_MNU_011,
    SYS_05BTN_TURN_000,
    SYS_05BTN_TURN_010,
    SYS_05BTN_MNU_010,
    SYS_05BTN_MNU_012,
    SYS_05BTN_MNU_040,
    SYS_05BTN_MNU_013,
    SYS_05BTN_MNU_041,
    SYS_05BTN_MNU_030,
    SYS_05BTN_MNU_050,
    SYS_BAR_TIPS,
    HELP_000_TITLE,
    HELP_000_TEXT,
    HELP_010_TITLE,
    HELP_010_TEXT,
    HELP_020_TITLE,
    HELP_020_TEXT,
    HELP_030_TITLE,
    HELP_030_TEXT,
    HELP_040_TITLE,
    HELP_040_TEXT,
    HELP_050_TITLE,
    HELP_050_TEXT,
    HELP_060_TITLE,
    HELP_060_TEXT,
    TROPHY_02_NAME,
    TROPHY_02_TEXT,
    TROPHY_03_NAME,
    TROPHY_03_TEXT,
    TROPHY_04_NAME,
    TROPHY_04_TEXT,
    TROPHY_05_NAME,
    TROPHY_05_TEXT,
    TROPHY_06_NAME,
    TROPHY_06_TEXT,
    TROPHY_07_NAME,
    TROPHY_07_TEXT,
    TROPHY_09_NAME,
    TROPHY_09_TEXT,
    TROPHY_10_NAME,
    TROPHY_10_TEXT,
    TROPHY_11_NAME,
    TROPHY_11_TEXT,
    TROPHY_12_NAME,
    TROPHY_12_TEXT,
    TROPHY_13_NAME,
    TROPHY_13_TEXT,
    TROPHY_14_NAME,
    TROPHY_14_TEXT,
    TROPHY_15_NAME,
    TROPHY_15_TEXT,
    TROPHY_16_NAME,
    TROPHY_16_TEXT,
    TROPHY_17_NAME,
    TROPHY_17_TEXT,
    TROPHY_18_NAME,
    TROPHY_18_TEXT,
    TROPHY_19_NAME,
    TROPHY_19_TEXT,
    TROPHY_20_NAME,
    TROPHY_20_TEXT,
    TROPHY_21_NAME,
    TROPHY_21_TEXT,
    TROPHY_22_NAME,
    TROPHY_22_TEXT,
    TROPHY_23_NAME,
    TROPHY_23_TEXT,
    TROPHY_24_NAME,
    TROPHY_24_TEXT,
    TROPHY_25_NAME,
    TROPHY_25_TEXT,
    TROPHY_26_NAME,
    TROPHY_26_TEXT,
    TROPHY_27_NAME,
    TROPHY_27_TEXT,
    TROPHY_28_NAME,
    TROPHY_28_TEXT,
    TROPHY_29_NAME,
    TROPHY_29_TEXT,
    TROPHY_30_NAME,
    TROPHY_30_TEXT,
    TROPHY_31_NAME,
    TROPHY_31_TEXT,
    TROPHY_33_NAME,
    TROPHY_33_TEXT,
    TROPHY_34_NAME,
    TROPHY_34_TEXT,
    TROPHY_35_NAME,
    TROPHY_35_TEXT,
    SYS_MEMO_000_TITLE,
    SYS_MEMO_000_TEXT,
    SYS_MEMO_090_TITLE,
    SYS_MEMO_090_TEXT,
    SYS_MEMO_120_TITLE,
    SYS_MEMO_120_TEXT,
    SYS_MEMO_020_TITLE,
    SYS_MEMO_020_TEXT,
    SYS_MEMO_070_TITLE,
    SYS_MEMO_070_TEXT,
    SYS_MEMO_140_TITLE,
    SYS_MEMO_140_TEXT,
    SYS_MEMO_040_TITLE,
    SYS_MEMO_040_TEXT,
    SYS_MEMO_080_TITLE,
    SYS_MEMO_080_TEXT,
    SYS_DIALOGUE_FEMMEART_01_TITLE,
    SYS_DIALOGUE_FEMMEART_01_TEXT,
    SYS_MEMO_050_TITLE,
    SYS_MEMO_050_TEXT,
    SYS_MEMO_030_TITLE,
    SYS_MEMO_030_TEXT,
    SYS_DIALOGUE_FEMMEART_02_TITLE,
    SYS_DIALOGUE_FEMMEART_02_TEXT,
    SYS_MEMO_010_TITLE,
    SYS_MEMO_010_TEXT,
    SYS_MEMO_100_TITLE,
    SYS_MEMO_100_TEXT,
    SYS_DIALOGUE_FEMMEART_03_TITLE,
    SYS_DIALOGUE_FEMMEART_03_TEXT,
    SYS_MEMO_060_TITLE,
    SYS_MEMO_060_TEXT,
    SYS_MEMO_110_TITLE,
    SYS_MEMO_110_TEXT,
    SYS_MEMO_130_TITLE,
    SYS_MEMO_130_TEXT,
    SYS_MEMO_150_TITLE,
    SYS_MEMO_150_TEXT,
};
}  // namespace text

namespace font {
// The text is a path with a font/ folder, and the hyphen before the weight becomes an underscore
// in the identifier. No file extension is included in any of these.
inline constexpr FontName ShipporiAntiqueB1_Regular{"font/ShipporiAntiqueB1-Regular"};
inline constexpr FontName NotoSerifJP_Black{"font/NotoSerifJP-Black"};
inline constexpr FontName MiSans_Demibold{"font/MiSans-Demibold"};
inline constexpr FontName NotoSerifSC_Black{"font/NotoSerifSC-Black"};
inline constexpr FontName MiSansTC_Demibold{"font/MiSansTC-Demibold"};
inline constexpr FontName NotoSerifTC_Black{"font/NotoSerifTC-Black"};
// This is MinSans, with an n, and not one of the MiSans families above and below. The weight is
// also written SemiBold here and Demibold there, so the name cannot be produced by changing only
// the script suffix.
inline constexpr FontName MinSans_SemiBold{"font/MinSans-SemiBold"};
inline constexpr FontName NotoSerifKR_Black{"font/NotoSerifKR-Black"};
inline constexpr FontName MiSansThai_Demibold{"font/MiSansThai-Demibold"};
inline constexpr FontName NotoSerifThai_Black{"font/NotoSerifThai-Black"};
inline constexpr FontName Oswald_Medium{"font/Oswald-Medium"};
inline constexpr FontName NotoSerif_Black{"font/NotoSerif-Black"};
// Alternates between a NotoSerif Black face at the odd indices and another family at the even
// ones, six of each. There are twelve fonts for fifteen language codes, so an index into
// language::kAll must not be used here.
inline constexpr FontName kAll[] = {
    ShipporiAntiqueB1_Regular, NotoSerifJP_Black,   MiSans_Demibold,  NotoSerifSC_Black,
    MiSansTC_Demibold,         NotoSerifTC_Black,   MinSans_SemiBold, NotoSerifKR_Black,
    MiSansThai_Demibold,       NotoSerifThai_Black, Oswald_Medium,    NotoSerif_Black,
};
}  // namespace font

namespace language {
inline constexpr LanguageCode ja{"ja"};
inline constexpr LanguageCode en{"en"};
// The hyphen becomes an underscore in the identifier only; the text stays "zh-hans". Codes are
// held in lower case, while language tags are often written with capitals, as in zh-Hans or pt-BR.
// Such a tag does not compare equal until it has been lowercased, and an underscore in the
// incoming tag would also prevent a match.
inline constexpr LanguageCode zh_hans{"zh-hans"};
inline constexpr LanguageCode zh_hant{"zh-hant"};
inline constexpr LanguageCode ko{"ko"};
inline constexpr LanguageCode fr{"fr"};
inline constexpr LanguageCode de{"de"};
inline constexpr LanguageCode pl{"pl"};
inline constexpr LanguageCode ru{"ru"};
inline constexpr LanguageCode pt_br{"pt-br"};
inline constexpr LanguageCode es{"es"};
// Begins with the same two letters as the plain es entry. Matching on the first two characters
// would find es first in kAll, so compare the full tag before falling back to the short one.
inline constexpr LanguageCode es_419{"es-419"};
inline constexpr LanguageCode it{"it"};
inline constexpr LanguageCode tr{"tr"};
inline constexpr LanguageCode th{"th"};
// Fifteen codes in a fixed order that is not alphabetical, starting with ja and en. If a position
// in this array is ever stored, later insertions would change its meaning; the text itself stays
// stable.
inline constexpr LanguageCode kAll[] = {
    ja, en, zh_hans, zh_hant, ko, fr, de, pl, ru, pt_br, es, es_419, it, tr, th,
};
}  // namespace language

namespace shader {
inline constexpr ShaderName Unlit{"Unlit"};
inline constexpr ShaderName Opaque{"Opaque"};
// ChromaWorld and ChromaKey share their first six letters and differ only after that, so neither
// can be found by the common part alone.
inline constexpr ShaderName ChromaWorld{"ChromaWorld"};
inline constexpr ShaderName ChromaKey{"ChromaKey"};
inline constexpr ShaderName Grade{"Grade"};
inline constexpr ShaderName Glow{"Glow"};
// Lists the six shader names once each. As with the other arrays, it holds names only; walking it
// neither loads nor compiles a shader.
inline constexpr ShaderName kAll[] = {
    Unlit, Opaque, ChromaWorld, ChromaKey, Grade, Glow,
};
}  // namespace shader

}  // namespace zolva::names
