// The screen's cursor table: the cursors addressed by number, as controls
// name them (0 the default arrow, negative numbers the standard shapes, 1
// to 42 the program's own cursors). The program's cursors are pictures of
// the resources (":/images/<name>.svg", drawn for this program) with their
// hot spot; ChargerCurseursNommes loads them once, as a step of the graphical
// application's initialisation (the hook chain of proc_initialisation.h),
// after the hook installed before it. A number without a picture shows the
// default arrow.
//
//   etiquette->setCursor(CurseurEcran(kCurseurClic));
//
// Main thread only.
#pragma once

#include <QCursor>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace orvane {

// The standard shapes.
inline constexpr int32_t crDefault = 0;
inline constexpr int32_t crArrow = -2;
inline constexpr int32_t crHourGlass = -11;
inline constexpr int32_t crDrag = -12;
inline constexpr int32_t crNoDrop = -13;
inline constexpr int32_t crHSplit = -14;
inline constexpr int32_t crVSplit = -15;
inline constexpr int32_t crHandPoint = -21;
// The click cursor of links.
inline constexpr int32_t kCurseurClic = 25;

// A cursor of the program: its picture's name, its number and its hot spot
// (in 32 x 32 picture pixels).
struct TypeCurseurNomme {
  const char16_t* Nom;
  int32_t Numero;
  int32_t X;
  int32_t Y;
};
// The program's cursors in their loading order.
extern const std::array<TypeCurseurNomme, 42> kCurseursNommes;

// The cursor of that number; the default arrow for a number never set.
QCursor CurseurEcran(int32_t numero);
// Puts the cursor in the table under that number.
void DefinirCurseurEcran(int32_t numero, const QCursor& curseur);
// Empties the program's numbers again (tests).
void OublierCurseursEcran();

// The cursor of that picture (null: no such picture).
using TChargeurCurseur = std::function<std::optional<QCursor>(const TypeCurseurNomme& curseur)>;
// The picture of the resources, drawn at the screen's scale.
std::optional<QCursor> CurseurDesRessources(const TypeCurseurNomme& curseur);
// The initialisation step: the hook installed before it, then each cursor of
// the table, in order, from the resources (or the given loader); a missing
// picture leaves its number on the default arrow. Nothing without a
// graphical application.
void ChargerCurseursNommes();
void ChargerCurseursNommes(const TChargeurCurseur& chargeur);

}  // namespace orvane
