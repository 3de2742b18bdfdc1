/*
 * Describes a Qt control for a diagnostic display. LireProprietesControle copies what it needs
 * from the widget into a plain record; LignesInfos turns that record into labelled lines and
 * anomalies, and LignesInfosEnHTML lays them out as a table, neither touching the widget again.
 * Separately, StatistiquesDescendants counts the widgets below a control by class and visibility,
 * and EfficienceEnHTML shows the counts with the share that is visible.
 */
#include "diagnostics/ecrans/proprietes_controle.h"

#include "diagnostics/ecrans/cadre_controle.h"
#include "diagnostics/ecrans/espion_structure.h"
#include "diagnostics/ecrans/etat_controles.h"
#include "foundation/base/format.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/panel_titre.h"

#include <QFontInfo>
#include <QLabel>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <array>

namespace orvane {

namespace {

// The mask drops the alpha byte, leaving 24 bits of red, green and blue.
TColor CouleurDe(const QColor& couleur) { return CouleurRGB(couleur.rgb() & 0xFFFFFFu); }

template <class T>
T ProprieteDynamique(const QWidget* controle, const char* nom, T defaut) {
  // The default stands in only for a property that is missing. One that is present but cannot be
  // converted gives T's own empty value, such as 0 or false.
  const QVariant valeur = controle->property(nom);
  return valeur.isValid() ? valeur.value<T>() : defaut;
}

// The names of the set's bits, each followed by a comma, the last comma removed.
template <size_t N>
QString NomsEnsemble(uint8_t ensemble, const std::array<const char16_t*, N>& noms) {
  QString texte;
  // A name's place in the array must match its bit: with the anchor names, 5 (bits 0 and 2) gives
  // "akLeft,akRight".
  for (size_t bit = 0; bit < N; ++bit)
    if ((ensemble & (1u << bit)) != 0) texte += QString::fromUtf16(noms[bit]);
  // Tested because an empty set gives no text and the last scaling name carries no comma.
  if (texte.endsWith(u',')) texte.chop(1);
  return texte;
}

QString Booleen(bool valeur) { return valeur ? u"True"_qs : u"False"_qs; }

}  // namespace

// Labels count as controls without a window of their own. LignesInfos then leaves out their tab
// order, handle and window anomalies.
bool EstControleGraphique(const QWidget* controle) { return qobject_cast<const QLabel*>(controle) != nullptr; }

bool AutoSizePermis(const QWidget* controle) {
  return qobject_cast<const QLabel*>(controle) || dynamic_cast<const TOvButton*>(controle) ||
         dynamic_cast<const TOvFlatBoutonImage*>(controle) || dynamic_cast<const TOvRadioButton*>(controle) ||
         dynamic_cast<const TOvCheckBox*>(controle);
}

TypeProprietesControle LireProprietesControle(const QWidget* controle) {
  TypeProprietesControle p;
  // A null control gives the record's default values.
  if (!controle) return p;
  // Null for anything but a TOvLabel, a plain QLabel included; the values below then come from the
  // general Qt properties.
  const auto* label = dynamic_cast<const TOvLabel*>(controle);
  p.Fenetre = !EstControleGraphique(controle);
  p.AutoSize = label ? label->AutoSize() : AutoSize(controle);
  p.AutoSizePermis = AutoSizePermis(controle);
  // Qt sets this attribute on a widget given its own font, so its absence means the font is
  // inherited.
  p.ParentFont = !controle->testAttribute(Qt::WA_SetFont);
  p.PoliceNom = controle->font().family();
  // Qt answers -1 here for a font sized in pixels; the next line gives the pixel size of the font
  // actually matched.
  p.PoliceTaille = controle->font().pointSize();
  p.PoliceHauteur = QFontInfo(controle->font()).pixelSize();
  p.CouleurPolice = label ? label->CouleurPolice() : CouleurDe(controle->palette().color(controle->foregroundRole()));
  // A transparent label has no background of its own to report, so the palette's colour is taken,
  // as for other controls.
  p.Couleur = label && !label->Transparent() ? label->Color()
                                             : CouleurDe(controle->palette().color(controle->backgroundRole()));
  p.AutoShowHint = label && label->HintSuitLegende();
  p.Hint = label ? label->Hint() : controle->toolTip();
  // True by default, so a control without this property raises no anomaly over its hint. The
  // default anchors below, left and top, likewise count as normal.
  p.ShowHint = ProprieteDynamique<bool>(controle, "ShowHint", true);
  const auto* titre = dynamic_cast<const TOvPanelTitre*>(controle->parentWidget());
  p.HorsPanelTitre = titre && !titre->ContientControle(controle);
  p.Alignement = Align(controle);
  p.Ancres = static_cast<TypeAncres>(ProprieteDynamique<uint>(controle, "Anchors", akLeft | akTop));
  p.Echelle = static_cast<TypeScalingFlags>(ProprieteDynamique<uint>(controle, "ScalingFlags", 0));
  p.PPI = CurrentPPI(controle);
  p.Tag = ProprieteDynamique<int>(controle, "Tag", 0);
  p.TabOrder = OrdreTabulation(controle);
  // winId() would create a native window just by being asked. This call only reports one, and 0
  // means there is none yet.
  p.Handle = controle->internalWinId();
  p.Desynchronise = EstDesynchroniseEnabledVisible(controle);
  p.SeulEnfantClient = GetSingleClientChild(controle) != nullptr;
  return p;
}

// The name is padded on the left to 13 characters, so "Tag" gets ten spaces before it and the
// colons line up in a fixed font. The value goes in last, so a "%1" inside a hint is not taken for
// a place marker.
QString LigneInfo(const QString& nom, const QString& valeur) { return u"%1 : %2"_qs.arg(nom, 13).arg(valeur); }

std::vector<TypeLigneInfo> LignesInfos(const TypeProprietesControle& p) {
  std::vector<TypeLigneInfo> lignes;
  const auto info = [&](const QString& nom, const QString& valeur) { lignes.push_back({LigneInfo(nom, valeur)}); };
  // An anomaly is a bare text without a name, flagged so that the HTML shows it in red.
  const auto anomalie = [&](const QString& texte) { lignes.push_back({texte, true}); };
  if (p.Fenetre && p.AutoSize && !p.AutoSizePermis) anomalie(SAnomalieAutoSize.Charger());
  info(u"ParentFont"_qs, Booleen(p.ParentFont));
  info(u"Font"_qs, u"%1 (%2) %3px, %4"_qs.arg(p.PoliceNom, QString::number(p.PoliceTaille),
                                              QString::number(p.PoliceHauteur), DescriptionCouleur(p.CouleurPolice)));
  // A hint that follows the caption is only mentioned; its text is not repeated.
  if (p.AutoShowHint) {
    info(u"AutoShowHint"_qs, Booleen(true));
  } else if (!p.Hint.isEmpty()) {
    info(u"Hint"_qs, p.Hint);
    if (!p.ShowHint) anomalie(SAnomalieHintSansShowHint.Charger() + p.Hint);
  }
  if (p.HorsPanelTitre) anomalie(SAnomalieDelegateCtrlPos.Charger());
  // Anchors are listed only without a regular alignment. Left and top alone are normal for alNone;
  // adding akRight, or using alCustom, turns the line into an anomaly.
  if (p.Alignement == alNone || p.Alignement == alCustom) {
    static constexpr std::array<const char16_t*, 4> kAncres = {u"akLeft,", u"akTop,", u"akRight,", u"akBottom,"};
    const QString ancres = NomsEnsemble(p.Ancres, kAncres);
    if (p.Alignement == alCustom || p.Ancres != (akLeft | akTop))
      anomalie(Format(SAnomalieAnchors, {ancres}));
    else
      info(u"Anchors"_qs, ancres);
  } else {
    info(u"Anchors"_qs, u"Align"_qs);
  }
  static constexpr std::array<const char16_t*, 6> kEchelle = {u"sfLeft,",   u"sfTop,",  u"sfWidth,",
                                                              u"sfHeight,", u"sfFont,", u"sfDesignSize"};
  const QString echelle = NomsEnsemble(p.Echelle, kEchelle);
  info(u"ScalingFlags"_qs, echelle.isEmpty() ? u"aucun"_qs : echelle);
  info(u"CurrentPPI"_qs, QString::number(p.PPI));
  info(u"Tag"_qs, QString::number(p.Tag));
  // Text in its background's colour cannot be read.
  if (p.Couleur == p.CouleurPolice) anomalie(SAnomalieCouleurs.Charger());
  if (p.Fenetre) {
    info(u"TabOrder"_qs, QString::number(p.TabOrder));
    info(u"Handle"_qs, p.Handle != 0 ? QString::number(p.Handle) : u"NOT ALLOCATED"_qs);
    if (p.Desynchronise) anomalie(SAnomalieDesynchronisation.Charger());
    if (p.SeulEnfantClient) anomalie(SAnomalieClientSeul.Charger());
  }
  return lignes;
}

QString LignesInfosEnHTML(const std::vector<TypeLigneInfo>& lignes) {
  QString html = u"<table style=\"width: 100%;\">"_qs;
  // Two lines share a row, so 5 lines make 3 rows, the last with a single cell.
  for (size_t i = 0; i < lignes.size(); i += 2) {
    const TypeLigneInfo& premiere = lignes[i];
    QString cellules = (premiere.Anomalie ? u"<td style=\"width: 50%; color: red;\">%1</td>"_qs
                                          : u"<td style=\"width: 50%;\">%1</td>"_qs)
                           .arg(premiere.Texte);
    if (i + 1 < lignes.size()) {
      const TypeLigneInfo& seconde = lignes[i + 1];
      cellules += (seconde.Anomalie ? u"<td style=\"color: red;\">%1</td>"_qs : u"<td>%1</td>"_qs).arg(seconde.Texte);
    }
    html += u"<tr>"_qs + cellules + u"</tr>"_qs;
  }
  return html + u"</table>"_qs;
}

// Counts the widgets below the control, not the control itself. Classes keep the order in which
// they are first met.
std::vector<std::pair<QString, TypeInfoCtrl>> StatistiquesDescendants(const QWidget* controle) {
  std::vector<std::pair<QString, TypeInfoCtrl>> classes;
  if (!controle) return classes;
  // A lambda cannot name itself, so it receives itself as its first argument in order to recurse.
  const auto compter = [&](const auto& soi, const QWidget* parent, bool parentVisible) -> void {
    for (const QObject* objet : parent->children()) {
      const auto* enfant = qobject_cast<const QWidget*>(objet);
      // A child that is a window of its own is skipped with everything below it.
      if (!enfant || enfant->isWindow()) continue;
      // Its own visibility flag (isHidden), whether or not it shows on screen.
      const bool visible = parentVisible && !enfant->isHidden();
      const QString classe = QString::fromLatin1(enfant->metaObject()->className());
      auto it = std::find_if(classes.begin(), classes.end(), [&](const auto& c) { return c.first == classe; });
      if (it == classes.end()) it = classes.insert(classes.end(), {classe, TypeInfoCtrl{}});
      ++(visible ? it->second.Visible : it->second.Invisible);
      soi(soi, enfant, visible);
    }
  };
  bool visible = true;
  // Walks from the control up through its ancestors: if one of them is hidden, each descendant
  // counts as invisible.
  for (const QWidget* w = controle; w; w = w->parentWidget()) visible = visible && !w->isHidden();
  compter(compter, controle, visible);
  return classes;
}

// The percentage is rounded down: 2 visible and 5 invisible give 200 / 7 = 28, shown on red. From
// 30 to 49 the background is orange, and from 50 the text is plain. With nothing to count a dot
// avoids the division by zero.
QString TexteEfficience(int32_t visibles, int32_t invisibles) {
  if (visibles + invisibles == 0) return u"."_qs;
  const int32_t pourcentage = visibles * 100 / (visibles + invisibles);
  const QString texte = QString::number(pourcentage) + u"%"_qs;
  if (pourcentage < 30)
    return u"<span style=\"font-weight: bold; background-color: red; color: white;\">%1</span>"_qs.arg(texte);
  if (pourcentage < 50)
    return u"<span style=\"font-weight: bold; background-color: orange; color: white;\">%1</span>"_qs.arg(texte);
  return texte;
}

QString EfficienceEnHTML(const std::vector<std::pair<QString, TypeInfoCtrl>>& classes) {
  if (classes.empty()) return QString();
  // A zero leaves its cell blank in the class rows; the totals row does print zeros.
  const auto compte = [](int32_t n) { return n < 1 ? QString() : QString::number(n); };
  QString lignes;
  int32_t visibles = 0;
  int32_t invisibles = 0;
  for (const auto& [classe, info] : classes) {
    // The values are passed in one call, which replaces the markers in a single pass, so the
    // percent sign of a figure like "28%" is not read as a marker.
    lignes += u"<tr><td style=\"text-align: left;\">%1</td><td>%2</td><td>%3</td><td>%4</td></tr>"_qs.arg(
        classe, compte(info.Visible), compte(info.Invisible), TexteEfficience(info.Visible, info.Invisible));
    visibles += info.Visible;
    invisibles += info.Invisible;
  }
  // The first total is the number of classes, not of controls. The last percentage comes from the
  // summed counts, not from an average of the rows.
  return u"<table border=\"1\" style=\"text-align: center;\"><tr><th>CLASS</th><th>VISIBLE</th><th>INVISIBLE</th>"
         u"<th>EFFICACITE</th></tr>%1<tr><th>%2</th><th>%3</th><th>%4</th><th>%5</th></tr></table>"_qs.arg(
             lignes, QString::number(classes.size()), QString::number(visibles), QString::number(invisibles),
             TexteEfficience(visibles, invisibles));
}

}  // namespace orvane
