// The timetable's thin frames of the about-the-base dialog over scripted
// facts of a base.
#include "timetable/ecrans/frames_a_propos_base_timetable.h"

#include "sessions/session_utilisateur.h"
#include "ui/controls/controles_skin.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include <vector>

namespace orvane {
namespace {

class TAProposScripte : public TObjetInterfacable,
                        public IGestionAProposBaseTremline,
                        public IFournisseurDonneesQuantitativesBaseKel {
 public:
  TAProposScripte() : TObjetInterfacable(true) {}
  void GetCommentaire(QString& c, bool& d) override {
    c.clear();
    d = false;
  }
  TypeVersion GetVersionFichierBase() override { return {}; }
  TypeProduitOrvane GetProduitFichierBase() override { return POV_VELMO; }
  TypeInfoParametresGrille GetInfoParametresGrille() override { return Grille; }
  IPtr<ISessionUtilisateur> GetSessionCourante() override { return nullptr; }
  void ModifierCommentaire(const QString&) override {}
  QString GetNomBase(bool) override { return u"x.velmo"_qs; }
  void GetTailleEtDate(QString&, QString&, double&) override {}
  int32_t GetNombreEvenements() override { return static_cast<int32_t>(Evenements.size()); }
  bool EvenementAutomatique(int32_t i) override { return Evenements.at(size_t(i - 1)).OperationAutomatique; }
  QString EvenementLibelle(int32_t i) override { return Evenements.at(size_t(i - 1)).StrLibelle; }
  QString EvenementDate(int32_t i) override { return Evenements.at(size_t(i - 1)).StrDate; }
  QString EvenementApplication(int32_t i) override { return Evenements.at(size_t(i - 1)).StrApplicationInfo; }
  bool EvenementProduitEtGenre(int32_t, TypeProduitOrvane&, TypeGenreApplicationOrvane&) override { return false; }
  int32_t GetDonnee(TypeDonneeQuantitativeBaseKel genre) override { return 100 + genre; }

  std::vector<TEventBase> Evenements;
  TypeInfoParametresGrille Grille{};

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGestionAProposBaseTremline, IFournisseurDonneesQuantitativesBaseKel>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST(FramesAProposBase, HistoriqueGrilleEtDonnees) {
  const IPtr<TAProposScripte> a = Creer<TAProposScripte>();
  a->Evenements = {{.OperationAutomatique = true,
                    .StrApplicationInfo = u"Serveur"_qs,
                    .StrDate = u"02/09"_qs,
                    .StrLibelle = u"Sauvegarde"_qs},
                   {.OperationAutomatique = false,
                    .StrApplicationInfo = u"Client"_qs,
                    .StrDate = u"01/09"_qs,
                    .StrLibelle = u"Import"_qs}};
  a->Grille.JoursOuvres = u"lundi à vendredi"_qs;
  a->Grille.SequencesParJour = 10;
  a->Grille.PlacesParSequence = 2;
  a->Grille.StrDureePasHoraire = u"30 min"_qs;
  QWidget parent;
  TFabriqueFramesAProposBase fabrique;
  auto* historique = dynamic_cast<TFrameKelInformationBase*>(
      fabrique.CreerFrameInformationBase(&parent, a.get(), u"Dernières opérations réalisées"_qs));
  ASSERT_NE(historique, nullptr);
  EXPECT_EQ(historique->Titre()->Caption(), u"Dernières opérations réalisées"_qs);
  ASSERT_EQ(historique->Liste()->topLevelItemCount(), 2);
  EXPECT_EQ(historique->Liste()->topLevelItem(0)->text(0), u"02/09"_qs);
  EXPECT_EQ(historique->Liste()->topLevelItem(0)->text(1), u"Sauvegarde (automatique)"_qs);
  EXPECT_EQ(historique->Liste()->topLevelItem(1)->text(1), u"Import"_qs);
  EXPECT_EQ(historique->Liste()->topLevelItem(1)->text(2), u"Client"_qs);

  auto* grille = dynamic_cast<TFrameInfoStructureGrille*>(fabrique.CreerFrameInfoStructureGrille(&parent, a.get()));
  ASSERT_NE(grille, nullptr);
  EXPECT_EQ(grille->Lignes(),
            (QStringList{u"Jours"_qs, u"Premier jour : "_qs, u"Jours ouvrés : lundi à vendredi"_qs,
                         u"Définition du cycle : Cycle d'une semaine"_qs, u"Découpage de la journée"_qs,
                         u"Nombre de séquences : 10 séquences"_qs, u"Durée de la séquence : 0 min"_qs,
                         u"Découpage d'une séquence : en 2 (Durée du pas horaire : 30 min)"_qs}));

  auto* donnees =
      dynamic_cast<TFrameDonneesQuantitatives*>(fabrique.CreerFrameDonneesQuantitatives(&parent, a.get(), nullptr));
  ASSERT_NE(donnees, nullptr);
  ASSERT_EQ(donnees->Liste()->topLevelItemCount(), kNombreDonneesQuantitativesBaseKel);
  EXPECT_EQ(donnees->Liste()->topLevelItem(0)->text(0), u"Matières"_qs);
  EXPECT_EQ(donnees->Liste()->topLevelItem(0)->text(1), u"100"_qs);
  EXPECT_EQ(donnees->Liste()->topLevelItem(DQ_AlerteExercice)->text(0), u"Alertes (exercice)"_qs);
  EXPECT_EQ(donnees->Liste()->topLevelItem(DQ_AlerteExercice)->text(1), QString::number(100 + DQ_AlerteExercice));
}

}  // namespace
}  // namespace orvane
