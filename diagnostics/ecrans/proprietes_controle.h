// What the structure spy says of the selected widget: its layout-relevant
// properties read once into a plain record (TypeProprietesControle), the
// lines the spy lists from it with the anomalies that the program's layout
// conventions advise against, and those lines as a two-column HTML table;
// the per-class figures of a branch and their efficiency table.
//
//   const TypeProprietesControle p = LireProprietesControle(widget);
//   viewer->LoadHTMLString(LignesInfosEnHTML(LignesInfos(p)));
//
// The properties that widgets lack are read from dynamic properties of the
// same name when set ("Anchors" and "ScalingFlags" as sets of the bits
// below, "ShowHint", "Tag"), else their defaults: anchors left and top, no
// scaling flag, hints shown, tag 0. Main thread only.
#pragma once

#include "application/skin/couleur.h"
#include "foundation/base/textes_ressources.h"
#include "ui/drawing/bases/alignement.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

class QWidget;

namespace orvane {

OV_TEXTE_RESSOURCE(SAnomalieAutoSize, "Autosize non recommandé sur un TWinControl");
OV_TEXTE_RESSOURCE(SAnomalieHintSansShowHint, "Hint sans ShowHint :");
OV_TEXTE_RESSOURCE(SAnomalieDelegateCtrlPos, "Il faut placer ce ctrl avec DelegateCtrlPos");
OV_TEXTE_RESSOURCE(SAnomalieAnchors, "Anchors incompatible DPI ! [%s]");
OV_TEXTE_RESSOURCE(SAnomalieCouleurs, "Couleur Font = Arrière-plan !!!");
OV_TEXTE_RESSOURCE(SAnomalieDesynchronisation, "Desynchronisation Vcl Enabled/Visible !");
OV_TEXTE_RESSOURCE(SAnomalieClientSeul, "Contrôle seul AlClient");

// The sides a widget keeps its distance to (a set).
using TypeAncres = uint8_t;
inline constexpr TypeAncres akLeft = 1;
inline constexpr TypeAncres akTop = 2;
inline constexpr TypeAncres akRight = 4;
inline constexpr TypeAncres akBottom = 8;
// What scaling changes of a widget (a set).
using TypeScalingFlags = uint8_t;
inline constexpr TypeScalingFlags sfLeft = 1;
inline constexpr TypeScalingFlags sfTop = 2;
inline constexpr TypeScalingFlags sfWidth = 4;
inline constexpr TypeScalingFlags sfHeight = 8;
inline constexpr TypeScalingFlags sfFont = 16;
inline constexpr TypeScalingFlags sfDesignSize = 32;

struct TypeProprietesControle {
  // A window control (with a window of its own in the classic toolkit); a
  // label, an image or a flat image button is drawn on its parent.
  bool Fenetre = true;
  // Sizes itself to its content; AutoSizePermis: of a class made for it.
  bool AutoSize = false;
  bool AutoSizePermis = false;
  bool ParentFont = true;
  QString PoliceNom;
  int32_t PoliceTaille = 0;
  int32_t PoliceHauteur = 0;
  TColor CouleurPolice = clBlack;
  TColor Couleur = clWhite;
  // A label whose hint is its caption, shown when the caption is cut.
  bool AutoShowHint = false;
  QString Hint;
  bool ShowHint = true;
  // On a title panel that does not place it.
  bool HorsPanelTitre = false;
  TAlign Alignement = alNone;
  TypeAncres Ancres = akLeft | akTop;
  TypeScalingFlags Echelle = 0;
  int32_t PPI = 96;
  int32_t Tag = 0;
  int32_t TabOrder = 0;
  // 0: no native window yet.
  quintptr Handle = 0;
  bool Desynchronise = false;
  bool SeulEnfantClient = false;
};

// One cell of the view; an anomaly is drawn red.
struct TypeLigneInfo {
  QString Texte;
  bool Anomalie = false;
  friend bool operator==(const TypeLigneInfo&, const TypeLigneInfo&) = default;
};

// The widget's properties as the spy reads them.
TypeProprietesControle LireProprietesControle(const QWidget* controle);
// Whether the widget is one of the classes whose AutoSize is their own
// (skinned label, image, button, flat image button, radio button, check
// box), and whether it is drawn on its parent (no window control).
bool AutoSizePermis(const QWidget* controle);
bool EstControleGraphique(const QWidget* controle);

// The name right-aligned on 13 characters, " : " and the value.
QString LigneInfo(const QString& nom, const QString& valeur);
// The lines in the spy's order: the AutoSize anomaly of a window control
// of another class first, then ParentFont, Font, the hint, the title
// panel, Anchors, ScalingFlags, CurrentPPI, Tag, the colours and, for a
// window control, TabOrder, Handle, the desynchronisation and the lone
// client-aligned child.
std::vector<TypeLigneInfo> LignesInfos(const TypeProprietesControle& p);
// <table style="width: 100%;"> with two lines a row (an odd last line
// alone), anomalies in red.
QString LignesInfosEnHTML(const std::vector<TypeLigneInfo>& lignes);

// The visible and invisible widgets of one class.
struct TypeInfoCtrl {
  int32_t Visible = 0;
  int32_t Invisible = 0;
};
// The descendants of the widget (not itself), depth first, by class name in
// the order first met; visible: itself and every ancestor visible.
std::vector<std::pair<QString, TypeInfoCtrl>> StatistiquesDescendants(const QWidget* controle);
// "." for none, else the truncated percentage of visible ones, on red below
// 30 %, on orange below 50 %.
QString TexteEfficience(int32_t visibles, int32_t invisibles);
// The table of the classes with a total row; empty for no class.
QString EfficienceEnHTML(const std::vector<std::pair<QString, TypeInfoCtrl>>& classes);

}  // namespace orvane
