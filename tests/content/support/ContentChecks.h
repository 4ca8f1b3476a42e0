#pragma once

// Checks of a built data folder, run with the current folder set to the
// program folder (the one that holds data/). Each check appends one line per
// problem, naming the file or key at fault, so that a broken build says what
// is wrong rather than only that something is.

#include <map>
#include <string>
#include <vector>

namespace Quill {
class ResourceManager;
}

namespace contentcheck {

using Problems = std::vector<std::string>;

// The manifest parses and its start-up groups load whole; every id the game
// binds resolves.
void checkManifest(Problems& problems, Quill::ResourceManager& manager);
// Every key the game reads is in the string table with a text; texts use no
// "%" and no character beyond ASCII that the fonts were not given.
void checkStrings(Problems& problems);
// Every bitmap font holds every character of every text.
void checkFonts(Problems& problems);
// Every XML file under data/ reads to its end.
void checkXmlFiles(Problems& problems);
// Every picture under data/ decodes; the pictures read by fixed path exist.
void checkPictures(Problems& problems);
// The loading screens' layout: a background count the pictures cover and a
// progress bar that lies on the screen.
void checkLoadingLayout(Problems& problems);
// The main menu's and the players screen's layouts name pictures that exist,
// enough passer types, and a quit-style window that hides its moved button.
void checkMenus(Problems& problems);

// Every effect of the sound table is named in sound.xml, its file resolves
// the way the game loads it and decodes as a short sound (a loop for the
// cooking sounds); global.xml gives both music fade speeds above 0.
void checkSounds(Problems& problems);
// The heroine's lines and every customer type's voices: all named, found,
// decoded, short; each customer file sorted into its own kind.
void checkVoices(Problems& problems);
// Every sound file under data/ against the targets of its kind: effects
// faded at both ends and no louder than -14.5 LUFS (the mistakes' sounds
// not over the effects' median), work loops at -18 dB RMS with no jump at
// the seam, voices at -16 LUFS (customer lines within 2 s), music at
// -14 LUFS looping without a jump or a pause; none at the edge of clipping.
// With a table, one line of levels per kind is added to it.
void checkSoundLevels(Problems& problems, std::vector<std::string>* table = nullptr);
// Every customer type has a voice and the voice table no other; each type's
// lines are pitched as its sex and age are (men low, women and children
// high).
void checkCustomerVoices(Problems& problems);
// The music list's files decode to their composed length and are not silent.
void checkMusic(Problems& problems, const std::string& contentFolder);
// Every comics the settings list has a script the player can play whole:
// scenes numbered from 1, each opened by its Background; fades of at least
// one tick; every text spoken by one of the four speakers; walks that step
// and bob; actions named by objects and texts exist; pictures and sounds are
// found; the texts are numbered across all scripts from 1, each used once;
// the portraits stand left of the speech.
void checkComics(Problems& problems);

// The running level's pictures by fixed path, and the settings it reads
// in the ranges it needs: its layout, its kitchen strings, stage tracks.
void checkLevelScene(Problems& problems);
// The stoves' pictures, the cooks' strips at the stoves and the topping
// stations (each worker whole in every cel) and the stove settings in the
// ranges the stoves rely on.
void checkKitchen(Problems& problems);
// The goal pictures, the survival and relax goal files, the goal layouts
// with a row for every goal a level lists (and one more), the story goal
// strings.
void checkTasks(Problems& problems);

// What each level can ask for against its kitchen: every dish, topping
// and treat its order strings and goals name outright (and the dishes the
// first lessons teach on) is cooked, added or made by a device on its
// floor or for sale there; the survival and relax orders likewise against
// their kitchens. A story level that starts with nobody at the order
// tables can pay a helper's hire from its start money, or is a lesson
// (hiring, or tutorial 4's on working the counter).
void checkLevelOffers(Problems& problems);

// The workers' and the heroine's picture sets against the grids, picture
// rectangles and hand points of the settings' person sections; their
// speeds, the hiring costs, level 1's start staff and the small pictures.
void checkStaff(Problems& problems);

// Each customer type's pictures for every stage look it comes in, sized to
// the grids and frame boxes of its settings; the mood faces, patience bars,
// the walkers' shadow and the bill's coin.
void checkCustomers(Problems& problems);

// The order counter's pictures (tables, boxes, bubble, menu book, bonus
// table) sized to their grids, and its settings: order positions, tables
// and zones in order, the bubble's points, take times above 0.
void checkOrders(Problems& problems);

// The counter bonuses' pictures (sauce station, microwave and its door,
// the counter pieces, the super button and its gauge), and their settings: each picture
// rectangle covers its picture, in every place the stations can stand, and the sauce
// bottle and its counter piece stand beside the centre table, never on it.
void checkCounterBonuses(Problems& problems);
// The dining room's pictures (tables, chairs, decorations of every stage,
// the plate, the tip coin) and its settings: tables before zones, chairs,
// tip and blink timings, stage points, every type's places at the tables.
void checkDining(Problems& problems);
// The treat counters' pictures by kind and level, buttons, treats and the
// workers' strips against their grids; their places, zones, slots and
// buttons on the screen and on their pictures; the campaign's counter codes
// and kinds; work sounds that loop without a click.
void checkSingleFood(Problems& problems);

// The tutorial windows' pictures, the box tutorial's steps laid out on the
// screen with Ok and arrows where the game expects them, and its texts.
void checkTutorials(Problems& problems);

// The interior: every stage's floor, walls and door in all three looks, the
// furniture pieces sized to their settings and standing on the floor, the
// design level count, the come levels and the design prices.
void checkInterior(Problems& problems);
// The upgrade windows' pictures, the interior window's tabs and header on
// the screen, the purchase window's layout inside its panel with the medium
// buttons' face, and staff base speeds above 0.
void checkUpgradeWindows(Problems& problems);

// The passers-by: ten types or more, the clown as type 9 that never walks
// by itself and is seen in every stage, pedestrians and cars, each type's
// pictures sized to its grid and frame boxes, a walker drawn whole in each
// of its cels, a car's wheels alike on both sides; the clown promotion's
// sign and glow.
void checkPassers(Problems& problems);

// The world map: every souvenir picture the map tries (strip, covered look,
// photo, nine texts) with a place on its page for each text; story and
// arcade points on the page's seen part, off the page button, clear of one
// another, with their info windows on the screen; the milestones under no
// other point.
void checkMap(Problems& problems);

// Every cel of a strip (rows x cols cels) keeps its drawing off all four of
// its edges; one line per cut cel, naming the edges.
void CheckCelEdges(Problems& problems, const std::string& file, long rows, long cols);
// Every picture under data/ not named by a check before, taken as one cel,
// keeps its drawing off its edges, but for the backgrounds, sheets, joining
// pieces and panels known to fill their box, and only on the edges they
// fill. Run after the checks that lay out their strips in cels.
void checkPictureEdges(Problems& problems);

// Every picture meant to cover its place (comics scenes, loading screens,
// help pages, floors, the street, the map's pages) holds no see-through
// pixel.
void checkOpaquePictures(Problems& problems);
// No two pictures that the data names as different things are one drawing,
// nor one drawing in other colours, but for those meant alike.
void checkTwinPictures(Problems& problems);

// A picture (path without ".png") that must exist.
void NeedPicture(Problems& problems, const std::string& path);
// The picture's size; 0 x 0 when it is missing or does not decode.
void PictureSize(const std::string& file, long* width, long* height);

// All of the above.
// manager is a fresh resource manager with its caches set.
Problems checkAll(Quill::ResourceManager& manager, const std::string& contentFolder);

// Start elements of a file with their section ("A/B") and attributes.
struct Element {
    std::string section, name;
    std::map<std::string, std::string> attributes;
};
std::vector<Element> elementsOf(const std::string& file);

// An element's attribute as a number; 0 when it is missing.
double Decimal(const Element& e, const std::string& attribute);
// The picture's size; 0 x 0 when it does not decode.
void PictureSize(const std::string& file, long* width, long* height);

// The keys of the string table (data/properties/default.xml) in file order.
std::vector<std::wstring> stringKeys();

} // namespace contentcheck
