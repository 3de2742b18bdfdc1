#include "serialisation/formatters/custom_formateur.h"

#include "foundation/base/classe_finalisable.h"
#include "serialisation/formatters/tests/types_essai.h"
#include "testing/exceptions_essai.h"
#include "testing/formateur_binaire_essai.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane::test {
namespace {

const QString kLectureCustomFormateur = u"Erreur de lecture du flux"_qs;

// The catalogue starts empty for each test; only TPoint declares itself.
class Objets : public testing::Test {
 protected:
  void SetUp() override {
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    g_pointsVivants = 0;
    TPoint::DeclarerMetaInfoClasse();
  }
  void TearDown() override {
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    EXPECT_EQ(g_pointsVivants, 0);
  }

  // A point holding a point: 7, "a", {Vert}, then 8, "", {}, nil.
  static IPtr<IInterface> DeuxPoints() {
    auto* exterieur = Creer<TPoint>(true);
    exterieur->x = 7;
    exterieur->nom = u"a"_qs;
    exterieur->couleurs = {TCouleur::Vert};
    auto* interieur = Creer<TPoint>(true);
    interieur->x = 8;
    exterieur->enfant = static_cast<IFSTout*>(interieur);
    return IPtr<IInterface>(static_cast<IFSTout*>(exterieur));
  }
};

TEST_F(Objets, UnObjetVoyageParSonNomEtSonContenu) {
  Binaire b;
  {
    IPtr<IInterface> points = DeuxPoints();
    b.f->EcrireObjet(points.get(), TFormatEssai::Classe());
  }
  EXPECT_EQ(g_pointsVivants, 0);
  EXPECT_EQ(Hex(b.Ecrits()),
            u"06 00 00 00 54 50 4F 49 4E 54 "  // "TPOINT"
            u"07 00 00 00 01 00 00 00 61 02 "  // 7, "a", {Vert}
            u"06 00 00 00 54 50 4F 49 4E 54 "  // the nested "TPOINT"
            u"08 00 00 00 00 00 00 00 00 "     // 8, "", {}
            u"03 00 00 00 4E 49 4C"_qs);       // its nil child

  // Read back as an interface: freed with its last reference.
  b.Relire();
  {
    IPtr<IInterface> lu = b.f->LireObjet(TFormatEssai::Classe());
    auto* point = dynamic_cast<TPoint*>(Interroger<IFSTout>(lu).get());
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x, 7);
    EXPECT_EQ(point->nom, u"a"_qs);
    EXPECT_EQ(point->couleurs, Ensemble<TCouleur>{TCouleur::Vert});
    auto* enfant = dynamic_cast<TPoint*>(Interroger<IFSTout>(point->enfant).get());
    ASSERT_TRUE(enfant);
    EXPECT_EQ(enfant->x, 8);
    EXPECT_FALSE(enfant->enfant);
    EXPECT_EQ(g_pointsVivants, 2);
  }
  EXPECT_EQ(g_pointsVivants, 0);
  EXPECT_TRUE(b.tampon.atEnd());

  // Read back as an instance: owned by the reader.
  b.Relire();
  TObject* instance = b.f->LireInstance(TFormatEssai::Classe());
  ASSERT_TRUE(dynamic_cast<TPoint*>(instance));
  EXPECT_EQ(dynamic_cast<TPoint*>(instance)->x, 7);
  instance->Free();
}

// A point that always frees itself with its last reference, as results do.
class TPointAutonome : public TPoint {
  OV_CLASSE_SERIALISABLE(TPointAutonome, TPoint, "TPOINTAUTONOME")
  explicit TPointAutonome(bool) : TPoint(true) {}
};

// Reading such an object as an instance hands it over owned and alive: the
// references taken while its content is read must not free it.
TEST_F(Objets, InstanceDUneClasseAutoLiberee) {
  TPointAutonome::DeclarerMetaInfoClasse();
  Binaire b;
  {
    IPtr<IInterface> p = Creer<TPointAutonome>(true);
    dynamic_cast<TPoint*>(Interroger<IFSTout>(p).get())->x = 9;
    b.f->EcrireInstance(dynamic_cast<TObject*>(Interroger<IFSTout>(p).get()), TFormatEssai::Classe());
  }
  b.Relire();
  TObject* instance = b.f->LireInstance(TFormatEssai::Classe());
  ASSERT_TRUE(dynamic_cast<TPointAutonome*>(instance));
  EXPECT_EQ(dynamic_cast<TPoint*>(instance)->x, 9);
  EXPECT_EQ(g_pointsVivants, 1);
  instance->Free();
}

TEST_F(Objets, ObjetNil) {
  Binaire b;
  b.f->EcrireInstance(nullptr, TFormatEssai::Classe());
  b.f->EcrireInteger(5);
  b.Relire();
  EXPECT_FALSE(b.f->LireObjet(TFormatEssai::Classe()));
  EXPECT_EQ(b.f->LireInteger(), 5);  // exactly the name was consumed
  b.Relire();
  EXPECT_EQ(b.f->LireInstance(TFormatEssai::Classe()), nullptr);
}

TEST_F(Objets, UnObjetDontLeContenuManqueEstLibere) {
  Binaire complet;
  {
    IPtr<IInterface> points = DeuxPoints();
    complet.f->EcrireObjet(points.get(), TFormatEssai::Classe());
  }
  // Cut inside the nested point's content.
  const QByteArray tronque = complet.Ecrits().left(complet.Ecrits().size() - 9);
  {
    Binaire b(tronque);
    AttendreErreur<EReadError>([&] { b.f->LireObjet(TFormatEssai::Classe()); }, kLectureCustomFormateur);
  }
  EXPECT_EQ(g_pointsVivants, 0);
  {
    Binaire b(tronque);
    AttendreErreur<EReadError>([&] { b.f->LireInstance(TFormatEssai::Classe()); }, kLectureCustomFormateur);
  }
  EXPECT_EQ(g_pointsVivants, 0);
}

// Nested objects are read by recursion: a peer cannot nest them deeper than the limit.
TEST_F(Objets, ProfondeurDesObjetsLimitee) {
  auto chaine = [](int n) {
    IPtr<IInterface> tete;
    for (int i = 0; i < n; ++i) {
      auto* p = Creer<TPoint>(true);
      p->x = i;
      p->enfant = tete;
      tete = static_cast<IFSTout*>(p);
    }
    Binaire b;
    b.f->EcrireObjet(tete.get(), TFormatEssai::Classe());
    return b.Ecrits();
  };
  // n points and the nil child of the last: n + 1 levels.
  const int n = TCustomFormateur::ProfondeurMaxObjets - 1;
  {
    Binaire b(chaine(n));
    IPtr<IInterface> lu = b.f->LireObjet(TFormatEssai::Classe());
    EXPECT_EQ(g_pointsVivants, n);
  }
  EXPECT_EQ(g_pointsVivants, 0);
  Binaire b(chaine(n + 1));
  AttendreErreur<EReadError>([&] { b.f->LireObjet(TFormatEssai::Classe()); }, kLectureCustomFormateur);
  b.Relire();
  AttendreErreur<EReadError>([&] { b.f->LireInstance(TFormatEssai::Classe()); }, kLectureCustomFormateur);
  EXPECT_EQ(g_pointsVivants, 0);
}

struct CasNom {
  const char* nom;
  const char* donnees;
  QString texte;
};

TEST_F(Objets, NomsQuiNeDonnentPasDObjet) {
  DeclarerMetaInfosObjetsSerialisables();  // "IFSTout": an interface, no factory
  const std::vector<CasNom> cas = {
      {"nom inconnu", "08000000 54494E434F4E4E55",
       u"Les méta-informations de nom \"TINCONNU\" sont incomplètes ou manquantes."_qs},
      // Only "NIL" in capitals is nil: "nil" is looked up like any name.
      {"nil en minuscules", "03000000 6E696C",
       u"Les méta-informations de nom \"nil\" sont incomplètes ou manquantes."_qs},
      {"nom vide", "00000000", u"Les méta-informations de nom \"\" sont incomplètes ou manquantes."_qs},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Binaire b(Octets(c.donnees));
    AttendreErreur<Exception>([&] { b.f->LireObjet(TFormatEssai::Classe()); }, c.texte);
  }
  Binaire sansInstanciateur;
  sansInstanciateur.f->EcrireChaine(u"IFSTOUT"_qs);
  sansInstanciateur.Relire();
  AttendreErreur<Exception>([&] { sansInstanciateur.f->LireObjet(TFormatEssai::Classe()); },
                            u"Pas d'instanciateur pour les méta-informations de nom IFSTout"_qs);
  // The name is found whatever its case.
  Binaire minuscules;
  minuscules.f->EcrireChaine(u"tPoint"_qs);
  minuscules.f->EcrireInteger(3);
  minuscules.f->EcrireChaine(u"b"_qs);
  minuscules.f->EcrireByte(0);
  minuscules.f->EcrireObjet(nullptr, TFormatEssai::Classe());
  minuscules.Relire();
  TObject* point = minuscules.f->LireInstance(TFormatEssai::Classe());
  ASSERT_TRUE(dynamic_cast<TPoint*>(point));
  EXPECT_EQ(dynamic_cast<TPoint*>(point)->nom, u"b"_qs);
  point->Free();
}

TEST_F(Objets, ObjetsQuiNeSEcriventPas) {
  Binaire b;
  IPtr<IInterface> anonyme = Creer<TObjetInterfacable>(true);
  AttendreErreur<Exception>([&] { b.f->EcrireObjet(anonyme.get(), TFormatEssai::Classe()); },
                            u"L'interface ne supporte pas IAvecMetaInfoClasse"_qs);
  TObject simple;
  AttendreErreur<Exception>([&] { b.f->EcrireInstance(&simple, TFormatEssai::Classe()); },
                            u"La classe TObject n'implémente pas IInterface"_qs);
  EXPECT_TRUE(b.Ecrits().isEmpty());
}

TEST_F(Objets, ClassesParLeurNom) {
  DeclarerMetaInfosObjetsSerialisables();
  Binaire b;
  b.f->EcrireClasse(&TPoint::DescripteurClasse());
  const TDescripteurClasse* classe = &TPoint::DescripteurClasse();
  b.f->GetMethodesParametrees()->Write(&classe, 0, InfosTypeDe<const TDescripteurClasse*>());
  b.f->EcrireClasse(nullptr);
  b.f->EcrireChaine(u"IFSTout"_qs);
  EXPECT_EQ(Hex(b.Ecrits().left(10)), u"06 00 00 00 54 50 4F 49 4E 54"_qs);

  b.Relire();
  EXPECT_EQ(b.f->LireClasse(), &TPoint::DescripteurClasse());
  const TDescripteurClasse* lue = nullptr;
  b.f->GetMethodesParametrees()->Read(&lue, 0, InfosTypeDe<const TDescripteurClasse*>());
  EXPECT_EQ(lue, &TPoint::DescripteurClasse());
  EXPECT_EQ(b.f->LireClasse(), nullptr);
  AttendreErreur<Exception>([&] { b.f->LireClasse(); }, u"Le type IFSTout n'est pas une classe"_qs);
}

// --- Enumerations and sets by name (the base's forms) ---

TEST(ParNom, EnumerationsEtEnsembles) {
  TMethodesParametreesFormateur* m = nullptr;
  {
    // Names are matched whatever their case; members come back in any order.
    Binaire b;
    m = b.f->GetMethodesParametrees();
    b.f->EcrireEntier(1);
    b.f->EcrireChaine(u"bLEU"_qs);
    b.f->EcrireEntier(2);
    b.f->EcrireChaine(u"BLEU"_qs);
    b.f->EcrireChaine(u"rouge"_qs);
    b.f->EcrireEntier(0);
    b.Relire();
    EXPECT_EQ(LireTypee<Ensemble<TCouleur>>(m, OptionParNom), Ensemble<TCouleur>{TCouleur::Bleu});
    EXPECT_EQ(LireTypee<Ensemble<TCouleur>>(m, OptionParNom), (Ensemble<TCouleur>{TCouleur::Rouge, TCouleur::Bleu}));
    Ensemble<TCouleur> vide{TCouleur::Vert};
    LireTypee(m, vide, OptionParNom);
    EXPECT_TRUE(vide.EstVide());
  }
  {
    // An unknown name: refused, or the lowest value / skipped when tolerant.
    Binaire b;
    m = b.f->GetMethodesParametrees();
    b.f->EcrireChaine(u"Violet"_qs);
    b.f->EcrireChaine(u"Violet"_qs);
    b.f->EcrireEntier(2);
    b.f->EcrireChaine(u"Violet"_qs);
    b.f->EcrireChaine(u"Vert"_qs);
    b.f->EcrireEntier(1);
    b.f->EcrireChaine(u"Violet"_qs);
    b.Relire();
    AttendreErreur<ERangeError>([&] { LireTypee<TCouleur>(m, OptionParNom); }, kLectureCustomFormateur);
    TCouleur c = TCouleur::Bleu;
    LireTypee(m, c, OptionParNom | OptionTolerante);
    EXPECT_EQ(c, TCouleur::Rouge);
    EXPECT_EQ(LireTypee<Ensemble<TCouleur>>(m, OptionParNom | OptionTolerante), Ensemble<TCouleur>{TCouleur::Vert});
    AttendreErreur<ERangeError>([&] { LireTypee<Ensemble<TCouleur>>(m, OptionParNom); }, kLectureCustomFormateur);
  }
  {
    // Booleans by name are "False" and "True".
    Binaire b;
    EcrireTypee(b.f->GetMethodesParametrees(), true, OptionParNom);
    EXPECT_EQ(Hex(b.Ecrits()), u"04 00 00 00 54 72 75 65"_qs);
  }
}

}  // namespace
}  // namespace orvane::test
