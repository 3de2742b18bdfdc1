// The quantitative data of a base by group: which kinds each group shows
// from a server and from an identity card, with what label and count, in
// the kinds' order, over the card of a fixture and a provider of counts.
#include "timetable/donnees_quantitatives_base.h"

#include "timetable/carte_identite.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Answers 100 + the kind's number.
class TFournisseurEssai : public TObjetInterfacable, public IFournisseurDonneesQuantitativesBaseKel {
 public:
  TFournisseurEssai() : TObjetInterfacable(true) {}
  int32_t GetDonnee(TypeDonneeQuantitativeBaseKel genre) override {
    demandes.push_back(genre);
    return 100 + genre;
  }
  std::vector<TypeDonneeQuantitativeBaseKel> demandes;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFournisseurDonneesQuantitativesBaseKel>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The rows of the table as "label=count", in the list's order.
QStringList Lignes(TTableAffKelDonneesQuantitatives& table) {
  QStringList lignes;
  for (int32_t l = 0; l < table.NombreLignes(); ++l) {
    const Cardinal n = table.LigneEnNumero(l);
    const TypeAffDonneeQuantitativeBase ligne = table.LireArticle(n);
    lignes << table.GetTexteChampStd(n, ligne, kColonneNomDonneeQuantitative) + u'=' +
                  table.GetTexteChampStd(n, ligne, kColonneDonneeQuantitative);
  }
  return lignes;
}

TEST(DonneesQuantitativesBase, RegroupementsDepuisUnServeurEtUneCarte) {
  struct Cas {
    TypeRegroupementDonneesQuantitativesKel regroupement;
    bool carte;
    QString titre;
    QStringList lignes;
  };
  const Cas cas[] = {
      {RDQ_Ressources,
       false,
       u"Ressources"_qs,
       {u"Matières=100"_qs, u"Professeurs=101"_qs, u"Classes=102"_qs, u"Parties=103"_qs, u"Groupes=104"_qs,
        u"Élèves=105"_qs, u"Elèves archivés (Brelcam)=106"_qs, u"Salles=107"_qs}},
      {RDQ_DonneesVelmo,
       false,
       u"Données Velmo"_qs,
       {u"Cours=108"_qs, u"MEF=112"_qs, u"Absences de professeur=113"_qs, u"Absences de classes=114"_qs,
        u"Conseils de classe=115"_qs, u"Rencontres=116"_qs, u"Aménagements=117"_qs}},
      {RDQ_DonneesVelmo,
       true,
       u"Données Velmo"_qs,
       {u"Cours=108"_qs, u"MEF=112"_qs, u"Absences de prof/classe=113"_qs, u"Conseils de classe=115"_qs,
        u"Rencontres=116"_qs, u"Aménagements=117"_qs}},
      {RDQ_DonneesBrelcam,
       false,
       u"Données Brelcam"_qs,
       {u"Devoirs=118"_qs, u"QCM=119"_qs, u"Corrigés de devoirs=120"_qs, u"Notes=121"_qs, u"Évaluations=122"_qs,
        u"Validations=123"_qs, u"Appréciations=124"_qs, u"Cahiers de textes=125"_qs, u"Documents Joints=126"_qs,
        u"Absences=127"_qs, u"Retards=128"_qs, u"Suivis=129"_qs, u"Punitions=130"_qs, u"Sanctions=131"_qs,
        u"Orientations=132"_qs, u"Stages=133"_qs, u"Alertes=134"_qs, u"Alertes (exercice)=135"_qs}},
      {RDQ_DonneesBrelcam,
       true,
       u"Données Brelcam"_qs,
       {u"Devoirs=118"_qs, u"Notes=121"_qs, u"Appréciations=124"_qs, u"Cahiers de textes=125"_qs,
        u"Documents Joints=126"_qs, u"Absences=127"_qs, u"Retards=128"_qs, u"Suivis=129"_qs, u"Punitions=130"_qs,
        u"Sanctions=131"_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.titre.toStdString() + (c.carte ? " (carte)" : ""));
    const IPtr<TFournisseurEssai> fournisseur(Creer<TFournisseurEssai>());
    TTableAffKelDonneesQuantitatives table(c.regroupement, fournisseur.get(), nullptr, c.carte);
    EXPECT_EQ(table.Libelle(), c.titre);
    EXPECT_EQ(table.Regroupement(), c.regroupement);
    EXPECT_EQ(Lignes(table), c.lignes);
    EXPECT_EQ(fournisseur->demandes.size(), static_cast<size_t>(c.lignes.size()));
  }
  // The resources are the same from a card; every kind belongs to one group
  // at most, the three kinds of placed, unplaced and failed lessons to none.
  std::vector<int> groupes(kNombreDonneesQuantitativesBaseKel, 0);
  for (int32_t r = 0; r < kNombreRegroupementsDonneesQuantitativesKel; ++r)
    for (const TypeDonneeQuantitativeBaseKel g :
         DonneesDuRegroupement(static_cast<TypeRegroupementDonneesQuantitativesKel>(r), false))
      ++groupes[g];
  for (int32_t g = 0; g < kNombreDonneesQuantitativesBaseKel; ++g)
    EXPECT_EQ(groupes[static_cast<size_t>(g)],
              g == DQ_CoursPlaces || g == DQ_CoursNonPlaces || g == DQ_CoursEnEchec ? 0 : 1)
        << LibelleDonneeQuantitative(static_cast<TypeDonneeQuantitativeBaseKel>(g)).toStdString();
  EXPECT_EQ(DonneesDuRegroupement(RDQ_Ressources, true), DonneesDuRegroupement(RDQ_Ressources, false));
}

// Over an identity card: the counts it holds, -1 for the others (the rooms
// among them).
TEST(DonneesQuantitativesBase, DepuisUneCarteIdentite) {
  const IPtr<TCarteIdentiteKel> carte(Creer<TCarteIdentiteKel>(true, true));
  carte->LireDepuisTexteXml(u"<CARTEIDENTITE><NBMATIERES>12</NBMATIERES><NBCOURS>400</NBCOURS></CARTEIDENTITE>"_qs);
  TTableAffKelDonneesQuantitatives ressources(RDQ_Ressources, carte.get(), nullptr, true);
  EXPECT_EQ(Lignes(ressources),
            (QStringList{u"Matières=12"_qs, u"Professeurs=-1"_qs, u"Classes=-1"_qs, u"Parties=-1"_qs, u"Groupes=-1"_qs,
                         u"Élèves=-1"_qs, u"Elèves archivés (Brelcam)=-1"_qs, u"Salles=-1"_qs}));
  TTableAffKelDonneesQuantitatives velmo(RDQ_DonneesVelmo, carte.get(), nullptr, true);
  EXPECT_EQ(Lignes(velmo).value(0), u"Cours=400"_qs);
}

}  // namespace
}  // namespace orvane
