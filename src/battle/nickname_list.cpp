/*
 * Holds the built-in bot names as one text and draws random names from it. The text is split into
 * a shared list on first use; a draw then picks an entry or builds a numbered name, and
 * randomNickname repeats the draw until the result differs from the player's name. The random
 * generator is the caller's, so each draw, repeated ones included, advances its state.
 */
#include "battle/nickname_list.h"

namespace game {
namespace {

// Handle-style names in many alphabets, some looking like other players'
// default names. " Ghost" really starts with a space.
constexpr std::string_view kNicknames =
    "Tempest,Tide&Time,Кракен,عاصفة,Гром&Молния,Île-de-Mer, Ghost,"
    "Reaper_X,Piranha,โจรสลัด,Bosun,Žralok,Raider,Wave#1,Aft:,Σigma_Sea,"
    "Wet Socks,قرصان,Sails!,Player4444,바다늑대,Cannonball,Maverick,שודד,"
    "Navigator,Żeglarz,Marlin,Cobra,Orca,Bilge Rat,Öresund,Tiny Tugboat,{Hull},선장,"
    "Δelta,Κένταυρος,Player5150,Davy Jones,Πειρατής,Manta,해적,Rusty Bucket,"
    "קפטן,Gladiator,Salty Pete,Norseman,Lady Luck,サムライ,λ-Lambda,Player34901,"
    "Yo-Ho-Ho,कप्तान,Deckhand,Sea Dog,龍,Player47125,大海,سندباد,"
    "Harpoon,João,xX_Sniper_Xx,Kraken2,SeaWolf,Helmsman,Player7788,Poseidon,GG_EZ,~Drift~,"
    "鲨鱼,Player10457,Spartan,Barracuda,Skipper,Stern^,Shark,Çapa,Octopus,FirstMate,"
    "Starboard;,Οδυσσέας,Kraken,Şahin,Gunpowder,Player1337,pro_gamer,موجة,"
    "Reaper,Player5096,Old Salt,Τρίτων,Player8256,Player2333,海狼,Акула,Anchor,"
    "폭풍,カイジュウ,Søren,Dragon,One Eye,Salt+Pepper,Foam*,Griffin,海賊_99,"
    "Privateer,Gunner,Crow,rEaPeR,Łowca,ים,the_reaper,[Keel],Raven,cObRa,Sir Sinks-a-Lot,"
    "KrAkEn,Capitán-X,Player56789,Undertow,Ironclad,القبطان,Player6120,तूफ़ान,"
    "Thunder,Stingray,Trojan,100%Pirate,DarkTide,Red Beard,Soggy Biscuit,NoScope,忍者,"
    "lol,海賊,嵐,_Ballast_,Quartermaster,Player61230,Player80912,海盗王,雷霆,Iron Hook,"
    "Якорь,船长,Ωmega,Vortex,Blackbeard,Ποσειδών,Ærø,Player7007,Ωκεανός,"
    "Narwhal,Ürgüp42,Ólafur,Волк_2024,Player3579,Αχιλλέας,headshot99,<Bow>,"
    "Long John,Müller,Ångström,ذئب البحر,SeaWolf88,Stormbringer,Admiral,ทะเล,"
    "Captain_Jack,NoobSlayer,Capt. Hook,Port=Left,Cobra!!,Knot/s,OMG!!,Rum?,Čaroděj,"
    "समुद्र,Señor Tiburón,Phoenix,Θάλασσα,Player24680,Player1024,"
    "Typhoon,タコ,Kaptan Öz,Player90210,Big Boat,Squid,بحار,Ναύτης_7,Боцман,"
    "Riptide,Moray,风暴,Морской Волк,AFK,Шторм,Cutlass,Ğemi,Marauder,"
    "Player9001,l33t_h4x0r,Buccaneer,Капитан,Corsair,Titan,Player46802,Player68000,"
    "Player20481,Адмирал,Player3317,Player71111,Ζέφυρος,Ήφαιστος,"
    "Goliath,Broadside,Пират,ghost.ship,Hydra,$Doubloon$,Éclair,Cyclone,Centurion,"
    "Tsunami,@Ahoy,(Mast),Lightning,Ghost,Wyvern,Ñandú,Nemo,Волна,Dr.Kraken,Hurricane,"
    "Škuner,IRONCLAD_1,Maelstrom,Leviathan,صقر,Scurvy Dog,Viking,Mr. Fish";

}  // namespace

std::string_view nicknameListText() { return kNicknames; }

// The text after the last comma is always added, even when empty, so the result has at least one
// entry: "a,,b" gives "a", "" and "b", and "a," gives "a" and "".
std::vector<std::string> splitNicknames(std::string_view list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) {
            out.emplace_back(list.substr(start));
            return out;
        }
        out.emplace_back(list.substr(start, comma - start));
        start = comma + 1;
    }
}

// The list is built on the first call and kept until the program ends, so callers may hold the
// reference.
const std::vector<std::string>& nicknameList() {
    static const std::vector<std::string> names = splitNicknames(kNicknames);
    return names;
}

namespace {

std::string drawNickname(platform::Random& random) {
    // The upper bound is excluded: of 0 to 4, only 0 leads to a numbered name.
    if (random.rangeInt(0, 5) != 0) {
        const auto& names = nicknameList();
        // With the end excluded, the size itself is the right bound, and the list is never empty,
        // so the index stays valid.
        return names[static_cast<std::size_t>(random.rangeInt(0, static_cast<int>(names.size())))];
    }
    return "Player#" + std::to_string(random.rangeInt(kGeneratedNumberMin, kGeneratedNumberEnd));
}

}  // namespace

// The match is exact, case and spaces included: a player named "Cobra" can still meet a bot named
// "cObRa". The loop ends because the list holds many different names, so one excluded name cannot
// block every draw.
std::string randomNickname(platform::Random& random, std::string_view playerName) {
    for (;;) {
        std::string name = drawNickname(random);
        if (name != playerName) return name;
    }
}

}  // namespace game
