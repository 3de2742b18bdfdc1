// Doubles of what surrounds the grid in its tests: a panel that records
// every relay it receives and answers what the test sets, and a column
// layout store that records every write.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "ui/lists/elements/persistance_colonnes.h"
#include "ui/lists/elements/relais_panneau_liste.h"

#include <QString>
#include <QStringList>

#include <map>

namespace orvane::test {

// Requests and notifications append a line to Appels in call order, while the plain state queries
// (search bar, sort criterion, free value, level, vertical bar) answer without leaving a trace. A
// test that compares the whole of Appels therefore does not see those queries.
class TPanneauListeEssai : public IRelaisPanneauListe {
 public:
  // Each entry is the method name, followed by a space and the arguments when there are any.
  // Repondre cuts at the first space to find its key, so that layout must be kept.
  QStringList Appels;
  // The answer to each request, by method name (true unless set).
  std::map<QString, bool> Reponses;
  bool BarreRecherche = false;
  QString Recherche;
  // Keyed by column name; a name absent from the map has no criterion and CritereTri gives -1 for
  // it.
  std::map<QString, int32_t> Criteres;

  // Cell (2,3) is logged as "SelectCell 2,3" but its answer is looked up under "SelectCell" alone,
  // so one setting in Reponses covers every cell.
  bool SelectCell(int32_t col, int32_t row) override { return Repondre(u"SelectCell %1,%2"_qs.arg(col).arg(row)); }
  void TopLeftChanged() override { Appels.append(u"TopLeftChanged"_qs); }
  void RowCountChanging() override { Appels.append(u"RowCountChanging"_qs); }
  void RowCountChanged() override { Appels.append(u"RowCountChanged"_qs); }
  // The two corners stand on either side of ">": (0,1) then (0,4) is logged as "PreTopLeftChanged
  // 0,1>0,4".
  void PreTopLeftChanged(const TListCoord& a, const TListCoord& n) override {
    Appels.append(u"PreTopLeftChanged %1,%2>%3,%4"_qs.arg(a.X).arg(a.Y).arg(n.X).arg(n.Y));
  }
  bool SurCreation() override { return Repondre(u"SurCreation"_qs); }
  void SurModification() override { Appels.append(u"SurModification"_qs); }
  void SurSuppression() override { Appels.append(u"SurSuppression"_qs); }
  void RowHeightsChanged() override { Appels.append(u"RowHeightsChanged"_qs); }
  void TailleColonneChangee(int32_t numero) override { Appels.append(u"TailleColonneChangee %1"_qs.arg(numero)); }
  void ColWidthsChanged() override { Appels.append(u"ColWidthsChanged"_qs); }
  bool BarreRechercheAffichee() override { return BarreRecherche; }
  QString TexteRecherche() override { return Recherche; }
  void ActiverRechercherEncore() override { Appels.append(u"ActiverRechercherEncore"_qs); }
  void FermerRecherche() override { Appels.append(u"FermerRecherche"_qs); }
  bool SurRequeteCreation(const TListCoord& c) override { return Repondre(Cellule(u"SurRequeteCreation"_qs, c)); }
  bool SurRequeteModification(const TListCoord& c) override {
    return Repondre(Cellule(u"SurRequeteModification"_qs, c));
  }
  bool SurRequeteSuppression(const TListCoord& c) override { return Repondre(Cellule(u"SurRequeteSuppression"_qs, c)); }
  bool SurRequeteDeplacement(const TListCoord& c) override { return Repondre(Cellule(u"SurRequeteDeplacement"_qs, c)); }
  bool SurRequeteSelection(const TListCoord& c) override { return Repondre(Cellule(u"SurRequeteSelection"_qs, c)); }
  // The drag control itself is not logged; the state goes in as its integer value, so an expected
  // line must use the number and not the enumerator's name.
  void DragInfos(TDragControlOrvane*, TDragState etat, const TListCoord& o, const TListCoord& d) override {
    Appels.append(u"DragInfos %1 %2,%3>%4,%5"_qs.arg(int(etat)).arg(o.X).arg(o.Y).arg(d.X).arg(d.Y));
  }
  void DropInfos(TDragControlOrvane*, TDropTargetInfo cible, const TListCoord& o, const TListCoord& d) override {
    Appels.append(u"DropInfos %1 %2,%3>%4,%5"_qs.arg(int(cible)).arg(o.X).arg(o.Y).arg(d.X).arg(d.Y));
  }
  void ColumnMoved(int32_t de, int32_t vers) override { Appels.append(u"ColumnMoved %1>%2"_qs.arg(de).arg(vers)); }
  void RafraichirLibellesTri() override { Appels.append(u"RafraichirLibellesTri"_qs); }
  void BloquerDisposition() override { Appels.append(u"BloquerDisposition"_qs); }
  void DebloquerDisposition() override { Appels.append(u"DebloquerDisposition"_qs); }
  void SurSauverPointeurs() override { Appels.append(u"SurSauverPointeurs"_qs); }
  void SurAccederAuPremier(const TListCoord& c) override { Appels.append(Cellule(u"SurAccederAuPremier"_qs, c)); }
  void SurAvancer(const TListCoord& c) override { Appels.append(Cellule(u"SurAvancer"_qs, c)); }
  void SurRestaurerPointeurs() override { Appels.append(u"SurRestaurerPointeurs"_qs); }
  int32_t CritereTri(const QString& nom) override {
    // A lookup with find, since indexing the map would insert a criterion of 0 for each unknown
    // name and turn "none" into a real answer.
    const auto it = Criteres.find(nom);
    return it == Criteres.end() ? -1 : it->second;
  }
  // Fixed answer that no field changes; NiveauCourant works the same way with 2.
  int32_t ValeurLibre() override { return 7; }
  QList<int32_t> ColonnesFigees;
  int32_t NiveauCourant() override { return 2; }
  // The flag is logged as it arrives, as 1 or 0, before the panel gives its own answer, so the
  // line shows what the caller proposed and not the outcome.
  void SurAutoriserChangerTailleColonne(int32_t col, bool& accepter) override {
    Appels.append(u"SurAutoriserChangerTailleColonne %1 %2"_qs.arg(col).arg(accepter));
    // Only ever lowers the flag: a refusal already made by the caller is left standing for the
    // other columns.
    if (ColonnesFigees.contains(col)) accepter = false;
  }
  // Columns whose move the panel refuses; the width OnCalcColWidth gives (0: none).
  QList<int32_t> ColonnesImmobiles;
  int32_t LargeurCalculee = 0;
  bool BarreVerticale = true;
  // Refusal depends on the moved column alone; the destination is logged but plays no part in the
  // answer.
  void SurAutoriserDeplacementColonne(int32_t col, int32_t destination, bool& accepter) override {
    Appels.append(u"SurAutoriserDeplacementColonne %1>%2 %3"_qs.arg(col).arg(destination).arg(accepter));
    if (ColonnesImmobiles.contains(col)) accepter = false;
  }
  void RowMoved(int32_t de, int32_t vers) override { Appels.append(u"RowMoved %1>%2"_qs.arg(de).arg(vers)); }
  // The width is overwritten on each call, even with 0 when the test has set nothing. The last
  // flag is neither read nor changed, so the caller keeps its own value.
  void CalculerLargeurColonne(int32_t col, int32_t& largeur, bool&) override {
    Appels.append(u"CalculerLargeurColonne %1"_qs.arg(col));
    largeur = LargeurCalculee;
  }
  bool BarreVerticaleActive() override { return BarreVerticale; }
  void SelectionChangee() override { Appels.append(u"SelectionChangee"_qs); }
  void RequeteSelectionBloc() override { Appels.append(u"RequeteSelectionBloc"_qs); }
  void Deploiement(bool deployer, Cardinal numero) override {
    Appels.append(u"Deploiement %1 %2"_qs.arg(deployer).arg(numero));
  }

 private:
  // Column first, then row: nom "SurAvancer" at column 2, row 5 gives "SurAvancer 2,5". It only
  // builds the text; the caller records it.
  static QString Cellule(const QString& nom, const TListCoord& c) { return u"%1 %2,%3"_qs.arg(nom).arg(c.X).arg(c.Y); }
  // Common path of the requests that return yes or no: the call is recorded whatever the answer,
  // so a refused request still shows in Appels.
  bool Repondre(const QString& appel) {
    Appels.append(appel);
    // Keeps the text before the first space: "SurRequeteCreation 1,2" is looked up as
    // "SurRequeteCreation", and a call without arguments such as "SurCreation" is its own key.
    const auto it = Reponses.find(appel.section(u' ', 0, 0));
    // The end of the map must be tested first, as the iterator can be read only when an entry was
    // found.
    return it == Reponses.end() || it->second;
  }
};

// Records every write as one line "Methode nom valeurs".
class TPersistanceColonnesEssai : public TObjetInterfacable, public IPersistanceColonnes {
 public:
  TPersistanceColonnesEssai() : TObjetInterfacable(true) {}
  // Holds the writes in call order, the reference width included; reads are not logged.
  QStringList Ecritures;

  // Spells booleans out, unlike the panel's log above where they appear as 1 or 0.
  static QString Texte(bool b) { return b ? u"true"_qs : u"false"_qs; }
  // Keeps only whether the width is positive, so an expected line does not depend on its exact
  // value: 7 gives "Reference ok", 0 or a negative width gives "Reference nulle".
  void DefinirLargeurReference(int32_t largeurZero) override {
    Ecritures.append(u"Reference %1"_qs.arg(largeurZero > 0 ? u"ok"_qs : u"nulle"_qs));
  }
  // This and the reads below act as an empty store: they return false and leave their output
  // arguments untouched. What was written through the Ecrire methods cannot be read back.
  bool ContientColonne(const QString&) override { return false; }
  bool LireLargeur(const QString&, int32_t&, int32_t&) override { return false; }
  bool LireAutorisee(const QString&, bool&) override { return false; }
  bool LireEditable(const QString&, bool&) override { return false; }
  bool LireRang(const QString&, int32_t&) override { return false; }
  bool LireVisibilite(const QString&, bool&) override { return false; }
  bool LireTri(const QString&, int32_t&, bool&, int8_t&) override { return false; }
  bool LireValeurLibre(int32_t&) override { return false; }
  bool LireNiveaux(int32_t&, int32_t&) override { return false; }
  void EcrireRang(const QString& nom, int32_t rang) override { Ecritures.append(u"Rang %1 %2"_qs.arg(nom).arg(rang)); }
  void EcrireLargeur(const QString& nom, int32_t largeur, int32_t mm) override {
    Ecritures.append(u"Largeur %1 %2 %3"_qs.arg(nom).arg(largeur).arg(mm));
  }
  void EcrireVisibilite(const QString& nom, bool visible) override {
    Ecritures.append(u"Visibilite %1 %2"_qs.arg(nom).arg(Texte(visible)));
  }
  void EcrireAutorisee(const QString& nom, bool autorisee) override {
    Ecritures.append(u"Autorisee %1 %2"_qs.arg(nom).arg(Texte(autorisee)));
  }
  void EcrireEditable(const QString& nom, bool editable) override {
    Ecritures.append(u"Editable %1 %2"_qs.arg(nom).arg(Texte(editable)));
  }
  void EcrireValeurLibre(int32_t valeur) override { Ecritures.append(u"ValeurLibre %1"_qs.arg(valeur)); }
  void EcrireNiveaux(int32_t nombre, int32_t courant) override {
    Ecritures.append(u"Niveaux %1 %2"_qs.arg(nombre).arg(courant));
  }
  // A column sorted at rank 1 with a sense of -1 is logged as "Tri B true 1 true -1"; the sense is
  // turned into an int so that it is written as a number.
  void EcrireTri(const QString& nom, bool trie, int32_t rang, bool avecSens, int8_t sens) override {
    Ecritures.append(u"Tri %1 %2 %3 %4 %5"_qs.arg(nom, Texte(trie)).arg(rang).arg(Texte(avecSens)).arg(int(sens)));
  }

 protected:
  // Its own interface is tried first and the base is asked only when that fails, so the interfaces
  // the base answers stay reachable.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IPersistanceColonnes>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

}  // namespace orvane::test
