// The history list's rules without a widget: the columns, the icon of the
// application by product and kind (none outside the table), the mode's
// icon and hint, and which cell hints are forced, over a source fixture.
#include "timetable/operations_base.h"

#include "sessions/session_utilisateur.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace orvane {
namespace {

// The operations of a base, numbered from 1; the product and kind known
// when Genre is not GAI_Indefini.
class TSourceOperationsEssai : public TObjetInterfacable, public IGestionAProposBaseTremline {
 public:
  TSourceOperationsEssai() : TObjetInterfacable(true) {}
  // Both outputs are set, so a caller's old text or flag does not survive the call.
  void GetCommentaire(QString& c, bool& d) override {
    c.clear();
    d = false;
  }
  TypeVersion GetVersionFichierBase() override { return {}; }
  TypeProduitOrvane GetProduitFichierBase() override { return POV_VELMO; }
  TypeInfoParametresGrille GetInfoParametresGrille() override { return {}; }
  IPtr<ISessionUtilisateur> GetSessionCourante() override { return nullptr; }
  void ModifierCommentaire(const QString&) override {}
  QString GetNomBase(bool) override { return {}; }
  void GetTailleEtDate(QString&, QString&, double&) override {}
  // Also the highest valid number, since operations are counted from 1.
  int32_t GetNombreEvenements() override { return static_cast<int32_t>(evenements.size()); }
  bool EvenementAutomatique(int32_t i) override { return At(i).OperationAutomatique; }
  QString EvenementLibelle(int32_t i) override { return At(i).StrLibelle; }
  QString EvenementDate(int32_t i) override { return At(i).StrDate; }
  QString EvenementApplication(int32_t i) override { return At(i).StrApplicationInfo; }
  // Both outputs are filled even when the answer is false; the return value alone says whether
  // they mean anything. A web service has a known kind and so answers true, though no icon exists
  // for it.
  bool EvenementProduitEtGenre(int32_t i, TypeProduitOrvane& produit, TypeGenreApplicationOrvane& genre) override {
    produit = At(i).Produit;
    genre = At(i).Genre;
    return genre != GAI_Indefini;
  }
  // Public so that a test can fill it directly; the methods above read it at each call and keep no
  // copy.
  std::vector<TEventBase> evenements;

 protected:
  // Tries the interface added here first, then leaves the other identifiers to the base class.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGestionAProposBaseTremline>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // Turns the number from 1 into an index from 0. The checked access throws for 0, which wraps to
  // a huge index, and for a number past the last, instead of reading outside the vector.
  const TEventBase& At(int32_t i) const { return evenements.at(static_cast<size_t>(i - 1)); }
};

TEST(OperationsBase, Colonnes) {
  // One row per column, in the columns' order: name, width, title, hint of the title. The width is
  // written as text so that a single list comparison covers the four. The loop indexes this array
  // by column number, so a new column needs a row here.
  const QStringList attendues[] = {
      {u"ColDate"_qs, u"100"_qs, u"Date"_qs, QString()},
      {u"ColAppli"_qs, u"18"_qs, u"A"_qs, u"Application ayant réalisé l'opération"_qs},
      {u"ColLibelle"_qs, u"200"_qs, u"Nature de l'opération"_qs, QString()},
      {u"ColMode"_qs, u"18"_qs, u"M"_qs, u"Mode : manuel ou automatique"_qs},
  };
  for (int32_t c = 0; c < kNombreColonnesOperations; ++c) {
    const TypeColonneOperation d = ColonneOperation(c);
    EXPECT_EQ((QStringList{d.Nom, QString::number(d.Largeur), d.Titre, d.HintTitre}), attendues[c]);
  }
  // One past the last column is accepted and gives an empty description, recognised by its empty
  // name.
  EXPECT_TRUE(ColonneOperation(kNombreColonnesOperations).Nom.isEmpty());
}

TEST(OperationsBase, IconesDesApplications) {
  struct Cas {
    TypeProduitOrvane produit;
    std::vector<TypeGenreApplicationOrvane> genres;
    QString icone;
  };
  // The same kind can have an icon for one product and none for another: GAI_ServeurHttp shows the
  // server's icon under POV_BRELCAM but nothing under POV_VELMO. An empty string stands for no
  // icon, which is the answer for the three kinds tried under POV_TREMLINE.
  const Cas cas[] = {
      {POV_VELMO, {GAI_Monoposte}, u"IconeMonoposteVelmo"_qs},
      {POV_VELMO, {GAI_Client}, u"IconeClientVelmo"_qs},
      {POV_VELMO, {GAI_ServeurDonnees, GAI_Relais, GAI_AdminServeurDonnees, GAI_AdminRelais}, u"IconeServeurVelmo"_qs},
      {POV_VELMO, {GAI_ServeurHttp, GAI_ServiceWeb, GAI_Controleur, GAI_Indefini}, QString()},
      {POV_BRELCAM, {GAI_Monoposte}, u"IconeMonoposteBRL"_qs},
      {POV_BRELCAM, {GAI_Client}, u"IconeClientBRL"_qs},
      {POV_BRELCAM,
       {GAI_ServeurDonnees, GAI_Relais, GAI_ServeurHttp, GAI_AdminServeurDonnees, GAI_AdminRelais,
        GAI_AdminServeurHttp},
       u"IconeServeurBRL"_qs},
      {POV_BRELCAM, {GAI_ServiceWeb, GAI_AdminServiceWeb}, QString()},
      {POV_BRELCAMPRIM, {GAI_Client}, u"IconeClientBRLPrim"_qs},
      {POV_BRELCAMPRIM, {GAI_ServeurDonnees, GAI_AdminServeurDonnees}, u"IconeServeurBRLPrim"_qs},
      {POV_BRELCAMPRIM, {GAI_Monoposte, GAI_Relais, GAI_ServeurHttp}, QString()},
      {POV_TREMLINE, {GAI_Monoposte, GAI_Client, GAI_ServeurDonnees}, QString()},
  };
  for (const Cas& c : cas)
    for (const TypeGenreApplicationOrvane g : c.genres)
      EXPECT_EQ(IconeApplicationOperation(c.produit, g), c.icone) << int(c.produit) << ' ' << int(g);
}

TEST(OperationsBase, HintsEtModes) {
  const IPtr<TSourceOperationsEssai> source(Creer<TSourceOperationsEssai>());
  // Fields in order: automatic or not, application text, date, label, product, kind.
  source->evenements = {
      {true, u"Serveur de données 2024"_qs, u"02/09/24"_qs, u"Sauvegarde"_qs, POV_VELMO, GAI_ServeurDonnees},
      // A web service: no icon, its hint kept.
      {false, u"Service web"_qs, u"01/09/24"_qs, u"Import"_qs, POV_VELMO, GAI_ServiceWeb},
      // Unknown product and kind, no hint text.
      {false, QString(), u"31/08/24"_qs, u"Création"_qs, POV_NONASSIGNE, GAI_Indefini},
  };
  struct Cas {
    int32_t operation;
    QString icone;
    QString iconeMode;
    // Date, application, label, mode: text then "!" when forced.
    QStringList hints;
  };
  // The date's cell shows the application's text, not the date, so the first two hints are equal
  // in each case. A hint is forced when it has text: operation 3 has no application text, so its
  // first two cells are empty and unforced, while its label and mode still are forced.
  const Cas cas[] = {
      {1,
       u"IconeServeurVelmo"_qs,
       u"OperationAutomatique"_qs,
       {u"Serveur de données 2024!"_qs, u"Serveur de données 2024!"_qs, u"Sauvegarde!"_qs,
        u"Opération automatique!"_qs}},
      {2,
       QString(),
       u"OperationManuelle"_qs,
       {u"Service web!"_qs, u"Service web!"_qs, u"Import!"_qs, u"Opération manuelle!"_qs}},
      {3, QString(), u"OperationManuelle"_qs, {QString(), QString(), u"Création!"_qs, u"Opération manuelle!"_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.operation);
    // Goes through the source by operation number, unlike the overload tested above, which takes
    // the product and kind directly.
    EXPECT_EQ(IconeApplicationOperation(source.get(), c.operation), c.icone);
    EXPECT_EQ(IconeModeOperation(source->EvenementAutomatique(c.operation)), c.iconeMode);
    QStringList hints;
    for (int32_t colonne = 0; colonne < kNombreColonnesOperations; ++colonne) {
      const TypeHintCelluleOperation h = HintCelluleOperation(source.get(), c.operation, colonne);
      // The mark is added even to an empty text, so a forced hint with nothing in it would appear
      // as "!" and fail the comparison.
      hints << h.Texte + (h.Force ? u"!"_qs : QString());
    }
    EXPECT_EQ(hints, c.hints);
  }
}

}  // namespace
}  // namespace orvane
