// The picture manifest: what assetgen draws for every placeholder picture
// and sound of the asset set (assets/manifest.txt), and what the asset test
// checks is there.
//
// One entry a line, fields separated by " | ":
//
//     PATH | WxH | LOOK [ARGS...] ["LABEL"]
//
// - PATH is relative to the asset folder, spaces allowed. A range
//   "{A..B}" (or "{A..B:02}" for zero-padded numbers) makes one entry per
//   number; up to two ranges, and "$1"/"$2" in the label (and "auto"
//   colours) follow them.
// - WxH is the picture size in pixels ("-" for sounds).
// - LOOK is one of
//     rect C           opaque or translucent fill
//     gradient C1 C2 [C3]  top-to-bottom fill (backgrounds); a third colour makes
//                      two equal bands, C1 to C2 above and C2 to C3 below
//     frame C          a 4-pixel outline, transparent inside
//     round C          a rounded button with a darker rim
//     ellipse C        an ellipse touching the edges, transparent corners
//     disc C           a disc over the middle three quarters, the rest clear: an
//                      icon seen through a round mask of three quarters its size
//     left C, right C  an ellipse filling the left or right half, the other half clear
//     pair C           two ellipses twice as wide as the picture is high, one
//                      in the middle and one at the right end, the rest clear
//                      (a pair of cheeks painted from a bone on the left one)
//     two C P          two ellipses of the full height, each P per cent of the width,
//                      at the two ends, clear between (two eyes)
//     eyes C P         two open eyes like "two", each a white with an iris of colour C
//                      and a dark pupil in its middle
//     twin C P         the same two, the first centred on the picture's middle and its
//                      twin at the right end, the left clear (a left earring's picture
//                      that brings the right one along, on the left ear's bone)
//     arch C P         a round top over straight sides: a half ellipse as wide as the
//                      picture and P per cent of its width high, over a box down to the
//                      bottom edge (hair seen behind a head; a dome of a fringe when the
//                      half ellipse is the picture's whole height)
//     trapezoid C T    a garment's outline: the full width at the bottom, T per cent of it
//                      at the top, with a darker rim (clothes that follow a figure's body)
//     peek C           a round face half the picture's width across, touching its top
//                      edge, the rest clear: turned about the picture's middle at a screen
//                      edge, it leans in towards the screen
//     star C           a five-pointed star
//     figure C [H [E [L [T B S M]]]] a standing figure: skin C, hair H, eyes E and legs L
//                      (brown hair, dark blue eyes and bare legs when left out), lips,
//                      dress; a clear H leaves her head bare for a worn hair; with all
//                      of T B S M she wears top T, bottom B, shoes S and lips M instead
//                      of the pink dress and red lips
//     plate C [I]      a name plate: a rounded face C with a darker rim and the label
//                      written as big as the plate holds, in ink I (dark or light
//                      against C when left out)
//     regions C1 C2..  vertical bands of the colours inside a transparent margin
//     panels C N       the outlines (colour C) of the N bands "regions" fills
//                      in a picture of the same size, so paint kept to the
//                      regions is seen to stop at a line
//     bag C1 [C2 C3]   a handbag from the front: its body, a clasp tab over the
//                      middle of the body's top and a handle arching above; one
//                      colour fills it all (the bag's picture), three colour the
//                      parts apart (its region map: body C1, tab C2, handle C3)
//     bagline C        the outlines (colour C) of the parts "bag" fills in a
//                      picture of the same size, and the label in the body
//                      below the tab, clear of the lines
//     sheet R C        R rows x C columns of numbered frames, each its own colour
//                      (the label, when given, is written over each frame's number)
//     mask             a white disc whose alpha falls off to the edge
//     shower C         a shower head at 85% across and 85% up, its water
//                      (colour C) running from it straight down to the left
//                      to the bottom-left corner (45 degrees in a square)
//     lashes C         eyelashes over two eyes a quarter and three quarters
//                      across: a thin lid line and seven lashes each
//     hairs C          three thin strands standing up, slightly fanned
//     drops C          water drops scattered over an ellipse
//     lids C           closed eyes: a lid of colour C and a dark closed lash
//                      line over each eye, 18% and 82% across
//     whites C         the whites of two eyes, 18% and 82% across
//     brows C          a brow arching over each of two eyes, 18% and 82%
//                      across, bare between them
//     necklace C       a beaded chain hanging from the top corners with a
//                      pendant at its lowest point, clear inside
//     locked C         a rounded button like round, its label in its lower
//                      part, clear of a reward badge over its middle
//     hand C           a hint's pointing hand, the finger up from the palm's left part
//                      (outlined, unlabelled: it is shown mirrored too)
//     tub C1 C2 T W    a bathroom: the wall from C1 at the top to C2, and low in
//                      it a tub (colour T) seen from a little above, its opening
//                      an ellipse of water (colour W) in its rim; placed for a
//                      768x1152 background round the 640x960 design box, the
//                      water's middle at design (320, 150), 544x320; its front
//                      wall rises to design y 200, so the water and the rim
//                      are seen above that line only
//     cloud C          a flat-bottomed cloud of four puffs, unlabelled (sky scenery)
//     sign C T R       a signboard of colour C across the top T per cent, on two
//                      wooden posts down the sides to the bottom edge, with a rail
//                      between them R per cent down; clear between them, where
//                      what stands behind shows (a row of letters)
//     shoe C N         a shoe seen from the side with a darker rim: the shaft
//                      round the ankle, the foot rounding to the toe, a dark
//                      sole and two laces; N 1 points the toe left (the
//                      left-hand shoe), 2 right
//     hat C            a hat from the front: a crown over a wide brim, a darker
//                      band and rim
//     mitten C N       a mitten hanging from the wrist: cuff, hand, thumb, darker
//                      rim; N 1 has the thumb on the right (the left-hand one), 2
//                      on the left
//     tote C           a handbag: a body below an arching handle, a flap with a
//                      clasp, a darker rim
//     arrow C N        a rounded button like round with a bold arrow on its face
//                      instead of a label, pointing up (N 1) or down (2)
//     cap C P          the top of an ellipse filling the picture: its rows
//                      down to P per cent of the height, the rest clear (water
//                      seen above the front wall of a tub)
//     spots C          an animal's coat: dark tilted ovals on ground C, five
//                      rows of five, laid out in fractions of the picture so
//                      a small swatch shows the same cloth
//     dots C           polka dots: light round dots in rows on ground C
//     badge C          a plate across the middle with a darker heart on it
//     clear            fully transparent
//     car C            a car seen from the side, the same both ways round
//                      (it may be mirrored), body C, windows, two wheels
//     sound            a short valid sound file of the kind the extension names
//   Any look may end in "margin N" (or "margin X Y"): it is drawn N pixels
//   in from every edge (X from the sides, Y from the top and bottom) and the
//   rim of the picture stays clear (room around a button's face).
//   C is "#rrggbb", "#rrggbbaa", "auto" (a hue picked from the entry's
//   numbers and line, so items and tools of one family tell apart) or
//   "auto:KEY" (a hue picked from KEY and the numbers alone, so an item's
//   icon and its picture on other lines agree).
// - "LABEL" (double quotes) is written across the picture.
// - '#' at the start of a line starts a comment; blank lines are skipped.
//
// Parse errors name the file and line; nothing here draws or writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Entry {
    std::string path;
    int width = 0;
    int height = 0;
    std::string look;
    std::vector<Rgba> colours;
    std::vector<int> numbers;  // sheet rows and columns, panel count
    int marginX = 0, marginY = 0;  // clear pixels beside and above/below the drawn look
    std::string label;
    int line = 0;
    bool isSound() const { return look == "sound"; }
};

struct Manifest {
    std::vector<Entry> entries;
    std::string error;  // "" when the file parsed
};

Manifest parseManifest(const std::string& text, const std::string& fileName);
Manifest readManifest(const std::string& path);

}  // namespace assetgen
