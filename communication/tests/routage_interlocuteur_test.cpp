#include "communication/interlocuteurs/interlocuteur.h"

#include "communication/tests/interlocuteurs_essai.h"
#include "platform/systeme/horloge.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace orvane {
namespace {

using test::TBoutCanalEssai;
using test::TCanalEssai;
using test::TypeMessageEssai;

constexpr TGUID kGroupe1 = TGUID::Parse("{10000000-0000-4000-8000-000000000001}");
constexpr TGUID kGroupe2 = TGUID::Parse("{20000000-0000-4000-8000-000000000002}");

bool Contient(const TypeIdInterlocuteurs& ids, const TGUID& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

class Routage : public testing::Test {
 protected:
  ~Routage() override {
    for (const IPtr<TInterlocuteur>& i : interlocuteurs) i->SetConnecte(false);
    file.Pomper();
    for (const IPtr<TInterlocuteur>& i : interlocuteurs) i->SetConnecte(false);
  }

  IPtr<TInterlocuteur> Nouvel(const QString& nom, bool isolation = false, const TGUID& groupe = {}) {
    IPtr<TInterlocuteur> i(Creer<TInterlocuteur>(0, nullptr, TDocumentDom(), isolation, groupe));
    noms.Nommer(i.get(), nom);
    abonnes.push_back(test::Abonner(i.get(), nom, &noms, &journal));
    interlocuteurs.push_back(i);
    return i;
  }
  std::unique_ptr<TCanalEssai> Canal(IInterlocuteur* a, IInterlocuteur* b, const QString& nom) {
    return std::make_unique<TCanalEssai>(a, b, nom, &file);
  }
  // A channel opened, and everything its opening set off delivered.
  std::unique_ptr<TCanalEssai> Relier(IInterlocuteur* a, IInterlocuteur* b, const QString& nom) {
    std::unique_ptr<TCanalEssai> canal = Canal(a, b, nom);
    canal->Ouvrir();
    file.Pomper();
    return canal;
  }

  // The connected interlocutors by name: an image is named after its origin, with a star.
  QStringList Connectes(IInterlocuteur* i) const {
    QStringList r;
    for (const IPtr<IInterlocuteur>& c : i->GetInterlocuteursConnectes())
      r << (c->GetEstImage() ? noms.Nom(c->GetIdInterlocuteurOrig()) + u'*' : noms.Nom(c.get()));
    return r;
  }
  QStringList Cles(TInterlocuteur* i) const {
    QStringList r;
    for (const TGUID& cle : i->OrdreRoutes()) r << noms.Nom(cle);
    return r;
  }
  // The steps of an itinerary: a name for an interlocutor, the description for the others.
  QStringList Etapes(const TypeInfoItineraire& itineraire) const {
    QStringList r;
    for (const TypeInfoEtapeItineraire& e : itineraire) r << (e.EstInterlocuteur ? noms.Nom(e.IDInterlocuteur) : e.Nom);
    return r;
  }
  // The image of the remote interlocutor among those the interlocutor reaches.
  IPtr<IInterlocuteur> ImageDe(IInterlocuteur* i, IInterlocuteur* distant) const {
    for (const IPtr<IInterlocuteur>& c : i->GetInterlocuteursConnectes())
      if (c->GetEstImage() && c->GetIdInterlocuteurOrig() == distant->GetIdentifiant()) return c;
    return nullptr;
  }
  // What a channel closing does on one side: the routes through its end withdrawn.
  static void RetirerRoutesVia(IInterlocuteur* i, IIntermediaire* bout) {
    TypeInfoInterlocuteursConnectes via;
    for (const TypeInfoInterlocuteurConnecte& e : i->ListerInterlocuteursConnectes(nullptr, false)) {
      const TypeInfoRoutageInterlocuteur* route = static_cast<TInterlocuteur*>(i)->Route(e.Identifiant);
      if (route && route->Intermediaire.get() == bout) via.push_back(e);
    }
    i->RetirerInterlocuteursConnectes(via, bout);
  }
  // A routing record sent to the interlocutor through the end.
  static void Livrer(IInterlocuteur* i, IIntermediaire* bout, int32_t autorisations, const TGUID& declarant,
                     const TypeInfoInterlocuteursConnectesPortable& entrees) {
    TypeInfoInterlocuteursConnectesPortableEtDeclarant info;
    info.IdInterlocuteurDeclarant = declarant;
    info.Interlocuteurs = entrees;
    i->TransmettreMessage(bout, declarant, GuidAdresseRoutage, 0, autorisations, EcrireInfoRoutage(info));
  }
  static TypeInfoInterlocuteurConnectePortable Portable(const TGUID& id, const TypeInfoItineraire& itineraire = {}) {
    TypeInfoInterlocuteurConnectePortable p;
    p.Identifiant = id;
    p.IdCible = id;
    p.IdInterlocuteurOrig = id;
    p.InfoItineraire = itineraire;
    return p;
  }
  static TypeInfoEtapeItineraire EtapeNommee(const QString& nom) {
    TypeInfoEtapeItineraire e;
    e.Nom = nom;
    return e;
  }
  // The identifiers of the routing records of these flags sent through the end.
  static std::vector<TGUID> Annonces(const TBoutCanalEssai* bout, int32_t autorisations) {
    std::vector<TGUID> r;
    for (const TypeMessageEssai& m : bout->Envoyes(autorisations)) {
      for (const auto& e : LireInfoRoutage(m.corps).Interlocuteurs) r.push_back(e.Identifiant);
    }
    return r;
  }
  QStringList Traces() const {
    QStringList r;
    for (const auto& a : abonnes) r << a->traces;
    return r;
  }

  test::TFileMessagesEssai file;
  test::TNoms noms;
  QStringList journal;
  std::vector<IPtr<test::TAbonneInterlocuteurEssai>> abonnes;
  std::vector<IPtr<TInterlocuteur>> interlocuteurs;
};

TEST_F(Routage, DeuxInterlocuteursConnectesDirectementSeConnaissent) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  ConnecterInterlocuteurs(a.get(), b.get());
  EXPECT_EQ(Cles(a.get()), (QStringList{u"A"_qs, u"B"_qs}));
  EXPECT_EQ(Cles(b.get()), (QStringList{u"B"_qs, u"A"_qs}));
  EXPECT_EQ(Connectes(a.get()), QStringList{u"B"_qs});
  EXPECT_EQ(a->Route(b->GetIdentifiant())->Intermediaire.get(), static_cast<IIntermediaire*>(b.get()));
  EXPECT_EQ(Etapes(a->GetItineraire(b->GetIdentifiant())), QStringList{u"B"_qs});
  EXPECT_EQ(journal, (QStringList{u"B: connexion A"_qs, u"A: connexion B"_qs}));

  journal.clear();
  b->SetConnecte(false);
  EXPECT_EQ(Cles(a.get()), QStringList{u"A"_qs});
  // A loses B, whose subscribers hear it; then B loses A.
  EXPECT_EQ(journal, (QStringList{u"B: deconnexion A"_qs, u"A: deconnexion B"_qs}));
  EXPECT_TRUE(file.Pomper() == 0);
}

TEST_F(Routage, UneChaineDeQuatreInterlocuteursDonneDesImagesEtDesItinerairesComplets) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  const IPtr<TInterlocuteur> c = Nouvel(u"C"_qs);
  const IPtr<TInterlocuteur> d = Nouvel(u"D"_qs);
  const auto ab = Canal(a.get(), b.get(), u"ab"_qs);
  const auto cd = Canal(c.get(), d.get(), u"cd"_qs);
  ConnecterInterlocuteurs(b.get(), c.get());
  // A declaration reaches only the channels that some route already uses:
  // the chain is built from one end.
  ab->Ouvrir();
  EXPECT_GT(file.Pomper(), 0);
  cd->Ouvrir();
  EXPECT_GT(file.Pomper(), 0);

  // A sees B, C and D through images that stand for them.
  EXPECT_EQ(Connectes(a.get()), (QStringList{u"B*"_qs, u"C*"_qs, u"D*"_qs}));
  EXPECT_EQ(Connectes(d.get()), (QStringList{u"C*"_qs, u"B*"_qs, u"A*"_qs}));
  const IPtr<IInterlocuteur> imageD = ImageDe(a.get(), d.get());
  ASSERT_TRUE(imageD);
  const TypeInfoRoutageInterlocuteur* versD = a->Route(d->GetIdentifiant());
  ASSERT_TRUE(versD);
  EXPECT_EQ(versD->Cible, imageD);
  EXPECT_EQ(versD->Intermediaire.get(), static_cast<IIntermediaire*>(ab->a.get()));
  // Each hop appended its step: the interlocutor's own, then its channel end's.
  EXPECT_EQ(Etapes(a->GetItineraire(d->GetIdentifiant())),
            (QStringList{u"D"_qs, u"cd/b"_qs, u"cd/a"_qs, u"C"_qs, u"B"_qs, u"ab/b"_qs, u"ab/a"_qs}));
  // Interlocutor steps resolve to the objects that stand for them here.
  const TypeInfoItineraire itineraire = a->GetItineraire(d->GetIdentifiant());
  EXPECT_EQ(itineraire[0].Interlocuteur, imageD);
  EXPECT_EQ(itineraire[4].Interlocuteur, ImageDe(a.get(), b.get()));
  EXPECT_EQ(a->Route(d->GetIdentifiant())->InfoItineraire[0].Interlocuteur, imageD);

  // The image knows its origin, its declarant and the identifiers it is
  // reached by: D's own, and that of C's image of D, which stands for D too.
  EXPECT_EQ(imageD->GetIdInterlocuteurDeclarant(), b->GetIdentifiant());
  const IPtr<IInterlocuteur> imageDChezC = ImageDe(c.get(), d.get());
  ASSERT_TRUE(imageDChezC);
  EXPECT_EQ(imageD->GetIdentifiantsImages(),
            (TypeIdInterlocuteurs{d->GetIdentifiant(), imageDChezC->GetIdentifiant()}));
  // D learns the identifiers of its images elsewhere: at C and at A.
  EXPECT_EQ(d->GetIdentifiantsImages(),
            (TypeIdInterlocuteurs{imageDChezC->GetIdentifiant(), imageD->GetIdentifiant()}));
  // B reaches D through C (direct), A through its channel end.
  EXPECT_EQ(b->Route(d->GetIdentifiant())->Intermediaire.get(), static_cast<IIntermediaire*>(c.get()));
  EXPECT_EQ(b->Route(a->GetIdentifiant())->Intermediaire.get(), static_cast<IIntermediaire*>(ab->b.get()));
  EXPECT_TRUE(Traces().isEmpty());
}

TEST_F(Routage, UneImageSeDeconnecteQuandLaRouteDeSonOrigineDisparait) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  const IPtr<TInterlocuteur> c = Nouvel(u"C"_qs);
  const auto ab = Relier(a.get(), b.get(), u"ab"_qs);
  const auto bc = Relier(b.get(), c.get(), u"bc"_qs);
  const IPtr<IInterlocuteur> imageC = ImageDe(a.get(), c.get());
  ASSERT_TRUE(imageC);
  noms.Nommer(imageC.get(), u"C*"_qs);
  noms.Nommer(ImageDe(a.get(), b.get()).get(), u"B*"_qs);
  noms.Nommer(ImageDe(b.get(), c.get()).get(), u"C@B"_qs);
  const IPtr<IInterlocuteur> imageAChezC = ImageDe(c.get(), a.get());
  ASSERT_TRUE(imageAChezC);
  ASSERT_TRUE(Contient(a->GetIdentifiantsImages(), imageAChezC->GetIdentifiant()));
  const IPtr<test::TAbonneInterlocuteurEssai> abonneImage = test::Abonner(imageC.get(), u"C*"_qs, &noms, &journal);
  journal.clear();

  // The channel between B and C closes: B withdraws what it reached through it.
  bc->Fermer();
  RetirerRoutesVia(b.get(), bc->a.get());
  file.Pomper();

  EXPECT_FALSE(imageC->GetConnecte());
  EXPECT_TRUE(imageC->GetIdentifiantsImages().empty());
  EXPECT_EQ(Connectes(a.get()), QStringList{u"B*"_qs});
  EXPECT_FALSE(a->Route(c->GetIdentifiant()));
  // The withdrawal came to A as a message from B, flagged as routing.
  EXPECT_FALSE(ab->b->Envoyes(AutorisationsRetrait).empty());
  // The image hears the interlocutors that lose it, then, once disconnected,
  // loses the identifiers it was reached by.
  QStringList imageEntendu;
  for (const QString& ligne : journal)
    if (ligne.startsWith(u"C*:"_qs)) imageEntendu << ligne;
  EXPECT_EQ(imageEntendu,
            (QStringList{u"C*: deconnexion B*"_qs, u"C*: deconnexion A"_qs, u"C*: -image C"_qs, u"C*: -image C@B"_qs}));
  // Nothing at A stands for C any more, and A is no longer reached as C's image of A.
  for (const TGUID& cle : a->OrdreRoutes())
    EXPECT_NE(a->Route(cle)->Cible->GetIdInterlocuteurOrig(), c->GetIdentifiant());
  EXPECT_FALSE(Contient(a->GetIdentifiantsImages(), imageAChezC->GetIdentifiant()));
}

TEST_F(Routage, LIsolationNeTransmetQuAuxVoisinsDuMemeGroupe) {
  const IPtr<TInterlocuteur> r = Nouvel(u"R"_qs, true);
  const IPtr<TInterlocuteur> p = Nouvel(u"P"_qs, false, kGroupe1);
  const IPtr<TInterlocuteur> q = Nouvel(u"Q"_qs, false, kGroupe2);
  const IPtr<TInterlocuteur> s = Nouvel(u"S"_qs, false, kGroupe1);
  const IPtr<TInterlocuteur> n = Nouvel(u"N"_qs);
  for (TInterlocuteur* i : {p.get(), q.get(), s.get(), n.get()}) ConnecterInterlocuteurs(r.get(), i);

  EXPECT_EQ(Cles(r.get()), (QStringList{u"R"_qs, u"P"_qs, u"Q"_qs, u"S"_qs, u"N"_qs}));
  // P and S share a group; Q is foreign to both; N (no group) is seen by all.
  EXPECT_EQ(Cles(p.get()), (QStringList{u"P"_qs, u"R"_qs, u"S"_qs, u"N"_qs}));
  EXPECT_EQ(Cles(q.get()), (QStringList{u"Q"_qs, u"R"_qs, u"N"_qs}));
  EXPECT_EQ(Cles(s.get()), (QStringList{u"S"_qs, u"R"_qs, u"P"_qs, u"N"_qs}));
  EXPECT_EQ(Cles(n.get()), (QStringList{u"N"_qs, u"R"_qs, u"P"_qs, u"Q"_qs, u"S"_qs}));

  // The listing for one neighbour keeps the groups that its routes bring.
  QStringList pourQ;
  for (const auto& e : r->ListerInterlocuteursConnectes(q.get(), false)) pourQ << noms.Nom(e.Identifiant);
  EXPECT_EQ(pourQ, (QStringList{u"R"_qs, u"Q"_qs, u"N"_qs}));
  QStringList pourTous;
  for (const auto& e : r->ListerInterlocuteursConnectes(nullptr, true)) {
    pourTous << noms.Nom(e.Identifiant);
    EXPECT_EQ(Etapes(e.InfoItineraire).last(), u"R"_qs);
  }
  EXPECT_EQ(pourTous.size(), 5);
}

TEST_F(Routage, UnDoublonParUnSecondCanalEnvoieUneSondeEtDefaitTout) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  const auto premier = Relier(a.get(), b.get(), u"ab1"_qs);
  const QStringList clesAvant = Cles(a.get());
  const QStringList connectesAvant = Connectes(a.get());
  journal.clear();

  // B comes again through a second channel while the first is not closed.
  const auto second = Relier(a.get(), b.get(), u"ab2"_qs);

  for (const TBoutCanalEssai* bout : {premier->a.get(), premier->b.get()}) {
    const std::vector<TypeMessageEssai> sondes = bout->Envoyes(AutorisationsSonde);
    ASSERT_EQ(sondes.size(), 1u);
    EXPECT_EQ(sondes[0].numero, 0);
    EXPECT_TRUE(sondes[0].corps.isEmpty());
  }
  EXPECT_EQ(premier->a->Envoyes(AutorisationsSonde)[0].cible, b->GetIdentifiant());
  EXPECT_EQ(premier->a->Envoyes(AutorisationsSonde)[0].source, a->GetIdentifiant());
  EXPECT_EQ(Cles(a.get()), clesAvant);
  EXPECT_EQ(Connectes(a.get()), connectesAvant);
  EXPECT_TRUE(journal.isEmpty());

  // A declaration through the second channel that names a newcomer before the
  // duplicate: the image made for the newcomer is undone with the rest.
  const TGUID nouveau = TGUID::Parse("{33333333-4444-4555-8666-777777777777}");
  noms.Nommer(nouveau, u"X"_qs);
  Livrer(a.get(), second->a.get(), AutorisationsDeclaration, b->GetIdentifiant(),
         {Portable(nouveau, {EtapeNommee(u"x"_qs)}), Portable(b->GetIdentifiant(), {EtapeNommee(u"b"_qs)})});
  EXPECT_FALSE(a->Route(nouveau));
  EXPECT_EQ(Cles(a.get()), clesAvant);
  EXPECT_EQ(premier->a->Envoyes(AutorisationsSonde).size(), 2u);
  EXPECT_TRUE(journal.isEmpty());
}

TEST_F(Routage, UneDeclarationDejaConnueParLeMemeCanalNeChangeRien) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  const auto ab = Relier(a.get(), b.get(), u"ab"_qs);
  const QStringList cles = Cles(a.get());
  const QStringList connectes = Connectes(a.get());
  const TypeInfoItineraire itineraire = a->GetItineraire(b->GetIdentifiant());
  journal.clear();

  b->DeclarerInterlocuteurs(ab->b.get());
  file.Pomper();
  EXPECT_EQ(Cles(a.get()), cles);
  EXPECT_EQ(Connectes(a.get()), connectes);
  EXPECT_EQ(Etapes(a->GetItineraire(b->GetIdentifiant())), Etapes(itineraire));
  EXPECT_TRUE(ab->a->Envoyes(AutorisationsSonde).empty());
  EXPECT_TRUE(journal.isEmpty());
}

TEST_F(Routage, UnRetraitDontLeDeclarantEstInconnuEstIgnoreEtTrace) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  const auto ab = Relier(a.get(), b.get(), u"ab"_qs);
  const QStringList clesAvant = Cles(a.get());
  const TGUID inconnu = TGUID::Parse("{44444444-5555-4666-8777-888888888888}");

  Livrer(a.get(), ab->a.get(), AutorisationsRetrait, inconnu, {Portable(b->GetIdentifiant())});
  EXPECT_EQ(Cles(a.get()), clesAvant);
  ASSERT_EQ(Traces().size(), 1);
  EXPECT_EQ(Traces()[0],
            u"Retrait ignoré : le déclarant %1 n'a pas de route (entrées : 1)."_qs.arg(inconnu.ToString()));

  // From a declarant with a route, the same withdrawal removes the route.
  Livrer(a.get(), ab->a.get(), AutorisationsRetrait, b->GetIdentifiant(), {Portable(b->GetIdentifiant())});
  EXPECT_FALSE(a->Route(b->GetIdentifiant()));
}

TEST_F(Routage, LesSondesSontReponduesOuTransmises) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  const IPtr<TInterlocuteur> c = Nouvel(u"C"_qs);
  const auto ab = Relier(a.get(), b.get(), u"ab"_qs);
  const auto bc = Relier(b.get(), c.get(), u"bc"_qs);
  const TGUID inconnu = TGUID::Parse("{55555555-6666-4777-8888-999999999999}");
  const auto sonder = [&](const TGUID& cible) {
    b->TransmettreMessage(ab->b.get(), a->GetIdentifiant(), cible, 0, AutorisationsSonde, {});
  };

  // For itself: nowhere.
  const size_t avant = ab->b->envoyes.size() + bc->a->envoyes.size();
  sonder(b->GetIdentifiant());
  EXPECT_EQ(ab->b->envoyes.size() + bc->a->envoyes.size(), avant);

  // For a target it reaches: passed on unchanged.
  sonder(c->GetIdentifiant());
  ASSERT_EQ(bc->a->Envoyes(AutorisationsSonde).size(), 1u);
  const TypeMessageEssai transmise = bc->a->Envoyes(AutorisationsSonde)[0];
  EXPECT_EQ(transmise.source, a->GetIdentifiant());
  EXPECT_EQ(transmise.cible, c->GetIdentifiant());
  EXPECT_TRUE(transmise.corps.isEmpty());

  // For a target it does not know: a withdrawal of that target goes back.
  sonder(inconnu);
  const std::vector<TypeMessageEssai> retraits = ab->b->Envoyes(AutorisationsRetrait);
  ASSERT_EQ(retraits.size(), 1u);
  EXPECT_EQ(retraits[0].source, b->GetIdentifiant());
  EXPECT_EQ(retraits[0].cible, GuidAdresseRoutage);
  const auto info = LireInfoRoutage(retraits[0].corps);
  EXPECT_EQ(info.IdInterlocuteurDeclarant, b->GetIdentifiant());
  ASSERT_EQ(info.Interlocuteurs.size(), 1u);
  EXPECT_EQ(info.Interlocuteurs[0].Identifiant, inconnu);
  EXPECT_EQ(info.Interlocuteurs[0].IdCible, inconnu);
  EXPECT_TRUE(info.Interlocuteurs[0].IdInterlocuteurOrig.IsNull());
  EXPECT_TRUE(info.Interlocuteurs[0].InfoItineraire.empty());
  // A knows no route to it: the withdrawal changes nothing there.
  const QStringList clesA = Cles(a.get());
  file.Pomper();
  EXPECT_EQ(Cles(a.get()), clesA);
}

TEST_F(Routage, UneRouteProvisoireEstCompleteeSurPlace) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  const auto ab = Relier(a.get(), b.get(), u"ab"_qs);
  const TGUID x = TGUID::Parse("{66666666-7777-4888-9999-000000000000}");
  noms.Nommer(x, u"X"_qs);

  Livrer(a.get(), ab->a.get(), AutorisationsDeclaration, b->GetIdentifiant(), {Portable(x)});
  const TypeInfoRoutageInterlocuteur* route = a->Route(x);
  ASSERT_TRUE(route);
  EXPECT_TRUE(route->InfoItineraireProvisoire);
  const IPtr<IInterlocuteur> image = route->Cible;
  ASSERT_TRUE(image && image->GetEstImage());
  const QStringList cles = Cles(a.get());

  Livrer(a.get(), ab->a.get(), AutorisationsDeclaration, b->GetIdentifiant(),
         {Portable(x, {EtapeNommee(u"x"_qs), EtapeNommee(u"relais"_qs)})});
  route = a->Route(x);
  EXPECT_FALSE(route->InfoItineraireProvisoire);
  EXPECT_EQ(Etapes(route->InfoItineraire), (QStringList{u"x"_qs, u"relais"_qs, u"ab/a"_qs}));
  EXPECT_EQ(route->Cible, image);
  EXPECT_EQ(route->Intermediaire.get(), static_cast<IIntermediaire*>(ab->a.get()));
  EXPECT_EQ(Cles(a.get()), cles);

  // A provisional entry leaves its itinerary out of the portable form.
  TypeInfoInterlocuteurConnecte provisoire{x, image, {}, {EtapeNommee(u"x"_qs)}, true};
  EXPECT_TRUE(RendrePortable(provisoire).InfoItineraire.empty());
  EXPECT_EQ(RendrePortable(provisoire).IdInterlocuteurOrig, x);
}

TEST_F(Routage, UnEchoDeSaPropreDeclarationOublieeEstRetire) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  const auto ab = Relier(a.get(), b.get(), u"ab"_qs);
  const TGUID oublie = TGUID::Parse("{77777777-8888-4999-8AAA-BBBBBBBBBBBB}");
  TypeInfoInterlocuteurConnectePortable echo = Portable(TGUID::Parse("{88888888-9999-4AAA-8BBB-CCCCCCCCCCCC}"));
  echo.IdInterlocuteurOrig = oublie;
  echo.IdInterlocuteurDeclarant = a->GetIdentifiant();
  const size_t avant = ab->a->envoyes.size();

  Livrer(a.get(), ab->a.get(), AutorisationsDeclaration, b->GetIdentifiant(), {echo});
  ASSERT_EQ(ab->a->envoyes.size(), avant + 1);
  const TypeMessageEssai& retrait = ab->a->envoyes.back();
  EXPECT_EQ(retrait.autorisations, AutorisationsRetrait);
  const auto info = LireInfoRoutage(retrait.corps);
  EXPECT_EQ(info.IdInterlocuteurDeclarant, a->GetIdentifiant());
  ASSERT_EQ(info.Interlocuteurs.size(), 1u);
  EXPECT_EQ(info.Interlocuteurs[0].Identifiant, oublie);
  EXPECT_EQ(info.Interlocuteurs[0].IdCible, oublie);
  EXPECT_FALSE(a->Route(oublie));
}

TEST_F(Routage, UneImageLacheeNeLaissePasDeRouteVersElle) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  const IPtr<TInterlocuteur> c = Nouvel(u"C"_qs);
  const auto ab = Relier(a.get(), b.get(), u"ab"_qs);
  const auto ac = Relier(a.get(), c.get(), u"ac"_qs);
  const QStringList cles = Cles(a.get());
  // An entry without an identifier of origin: its image stands for no route
  // of its own origin and is let go.
  const TGUID y = TGUID::Parse("{99999999-0000-4111-8222-333333333333}");
  TypeInfoInterlocuteurConnectePortable sansOrigine = Portable(y, {EtapeNommee(u"y"_qs)});
  sansOrigine.IdInterlocuteurOrig = TGUID{};
  const size_t retraitsAvant = ac->a->Envoyes(AutorisationsRetrait).size();

  Livrer(a.get(), ab->a.get(), AutorisationsDeclaration, b->GetIdentifiant(), {sansOrigine});
  EXPECT_FALSE(a->Route(y));
  EXPECT_EQ(Cles(a.get()), cles);
  for (const TGUID& cle : a->OrdreRoutes()) EXPECT_TRUE(a->Route(cle)->Cible->GetConnecte());
  // C was told of the route, then of its withdrawal.
  EXPECT_EQ(ac->a->Envoyes(AutorisationsRetrait).size(), retraitsAvant + 1);
}

TEST_F(Routage, LesImagesParCanalSontPlafonnees) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  const auto ab = Relier(a.get(), b.get(), u"ab"_qs);
  const TLimitesMessagesInterlocuteur avant = TLimitesMessagesInterlocuteur::Courantes();
  TLimitesMessagesInterlocuteur limites = avant;
  limites.ImagesParConnexion = 2;  // B's image is already one
  TLimitesMessagesInterlocuteur::Definir(limites);
  const QStringList cles = Cles(a.get());
  TypeInfoInterlocuteursConnectesPortable entrees;
  for (const char* id : {"{90000000-0000-4000-8000-000000000001}", "{90000000-0000-4000-8000-000000000002}"})
    entrees.push_back(Portable(TGUID::FromString(QString::fromLatin1(id))));
  EXPECT_THROW(Livrer(a.get(), ab->a.get(), AutorisationsDeclaration, b->GetIdentifiant(), entrees),
               EExceptionMauvaisFormatInfoRoutage);
  EXPECT_EQ(Cles(a.get()), cles);
  entrees.pop_back();
  Livrer(a.get(), ab->a.get(), AutorisationsDeclaration, b->GetIdentifiant(), entrees);
  // The newcomer's key, and its image's own route.
  EXPECT_EQ(Cles(a.get()).size(), cles.size() + 2);
  TLimitesMessagesInterlocuteur::Definir(avant);
}

TEST_F(Routage, LesBlocagesDontLaSourceNARoutePlusSontPurges) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  const IPtr<TInterlocuteur> c = Nouvel(u"C"_qs);
  ConnecterInterlocuteurs(a.get(), b.get());
  ConnecterInterlocuteurs(a.get(), c.get());
  a->Bloquer(b->GetIdentifiant(), 0, u"b"_qs);
  a->Bloquer(c->GetIdentifiant(), 2, u"c"_qs);
  ASSERT_EQ(a->Blocages().size(), 2u);
  EXPECT_EQ(a->Blocages()[0].TickcountMax, std::numeric_limits<int64_t>::max());
  const int64_t reste = a->Blocages()[1].TickcountMax - plateforme::CompteurMillisecondesOuZero();
  EXPECT_TRUE(reste > 110000 && reste <= 120000) << reste;
  c->SetConnecte(false);
  ASSERT_EQ(a->Blocages().size(), 1u);
  EXPECT_EQ(a->Blocages()[0].Raison, u"b"_qs);
}

// A relay that declares itself on two channels before it has handled either
// peer's declaration: the second channel becomes a neighbour after the first
// peer's routes were passed on, and is told them then.
TEST_F(Routage, UnCanalDevenuVoisinApprendLesRoutesVenuesEntreTemps) {
  const IPtr<TInterlocuteur> s = Nouvel(u"S"_qs);
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  const auto sa = Canal(s.get(), a.get(), u"sa"_qs);
  const auto sb = Canal(s.get(), b.get(), u"sb"_qs);
  sa->Ouvrir();
  sb->Ouvrir();
  EXPECT_EQ(s->NombreCanauxEnAttente(), 2u);
  file.Pomper();
  EXPECT_EQ(s->NombreCanauxEnAttente(), 0u);

  EXPECT_EQ(Connectes(a.get()), (QStringList{u"S*"_qs, u"B*"_qs}));
  EXPECT_EQ(Connectes(b.get()), (QStringList{u"S*"_qs, u"A*"_qs}));
  ASSERT_TRUE(b->Route(a->GetIdentifiant()));
  EXPECT_EQ(b->Route(a->GetIdentifiant())->Intermediaire.get(), static_cast<IIntermediaire*>(sb->b.get()));
  EXPECT_EQ(Etapes(b->GetItineraire(a->GetIdentifiant())),
            (QStringList{u"A"_qs, u"sa/b"_qs, u"sa/a"_qs, u"S"_qs, u"sb/a"_qs, u"sb/b"_qs}));
  // Each key reaches a channel once, and none goes back where it came from.
  for (TBoutCanalEssai* bout : {sa->a.get(), sb->a.get()}) {
    std::vector<TGUID> annonces = Annonces(bout, AutorisationsDeclaration);
    for (const TGUID& id : annonces) {
      ASSERT_TRUE(s->Route(id));
      EXPECT_NE(s->Route(id)->Intermediaire.get(), static_cast<IIntermediaire*>(bout)) << noms.Nom(id).toStdString();
    }
    std::sort(annonces.begin(), annonces.end());
    EXPECT_EQ(std::adjacent_find(annonces.begin(), annonces.end()), annonces.end())
        << bout->GetDescription().toStdString();
    EXPECT_TRUE(bout->Envoyes(AutorisationsRetrait).empty());
  }
  EXPECT_TRUE(Traces().isEmpty());
}

// The relay isolates its peers: a channel's groups are known from its peer's
// declaration only, and what it is told then keeps within them.
TEST_F(Routage, UnCanalDevenuVoisinNApprendQueLesRoutesDeSesGroupes) {
  const IPtr<TInterlocuteur> s = Nouvel(u"S"_qs, true);
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs, false, kGroupe1);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs, false, kGroupe1);
  const IPtr<TInterlocuteur> c = Nouvel(u"C"_qs, false, kGroupe2);
  const auto sa = Canal(s.get(), a.get(), u"sa"_qs);
  const auto sb = Canal(s.get(), b.get(), u"sb"_qs);
  const auto sc = Canal(s.get(), c.get(), u"sc"_qs);
  sa->Ouvrir();
  sb->Ouvrir();
  sc->Ouvrir();
  file.Pomper();

  EXPECT_EQ(Connectes(a.get()), (QStringList{u"S*"_qs, u"B*"_qs}));
  EXPECT_EQ(Connectes(b.get()), (QStringList{u"S*"_qs, u"A*"_qs}));
  EXPECT_EQ(Connectes(c.get()), QStringList{u"S*"_qs});
  for (const IPtr<TInterlocuteur>& i : {a, b}) EXPECT_FALSE(i->Route(c->GetIdentifiant()));
  EXPECT_FALSE(c->Route(a->GetIdentifiant()));
  EXPECT_FALSE(c->Route(b->GetIdentifiant()));
}

// A route that the relay declared and then lost before the channel became a
// neighbour is not left behind on the other side.
TEST_F(Routage, UnCanalDevenuVoisinPerdLesRoutesDisparuesEntreTemps) {
  const IPtr<TInterlocuteur> s = Nouvel(u"S"_qs);
  const IPtr<TInterlocuteur> n = Nouvel(u"N"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  ConnecterInterlocuteurs(s.get(), n.get());
  const auto sb = Canal(s.get(), b.get(), u"sb"_qs);
  s->DeclarerInterlocuteurs(sb->a.get());
  n->SetConnecte(false);
  b->DeclarerInterlocuteurs(sb->b.get());
  file.Pomper();

  EXPECT_EQ(Connectes(b.get()), QStringList{u"S*"_qs});
  EXPECT_FALSE(b->Route(n->GetIdentifiant()));
  EXPECT_TRUE(b->Route(s->GetIdentifiant()));
  EXPECT_EQ(Connectes(s.get()), QStringList{u"B*"_qs});
}

// A channel waits for its peer's first message only, or for its closing:
// a refused declaration or anything else leaves nothing holding it.
TEST_F(Routage, UnCanalNAttendQueLePremierMessageDeSonPairOuSaFermeture) {
  const IPtr<TInterlocuteur> s = Nouvel(u"S"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  const auto premier = Relier(s.get(), b.get(), u"sb1"_qs);
  const TGUID inconnu = TGUID::Parse("{55555555-6666-4777-8888-999999999999}");
  struct Cas {
    const char* nom;
    std::function<void(TBoutCanalEssai*)> evenement;
  };
  const std::vector<Cas> cas = {
      // B again, while its first channel is open.
      {"declaration refusee",
       [&](TBoutCanalEssai* bout) {
         Livrer(s.get(), bout, AutorisationsDeclaration, b->GetIdentifiant(), {Portable(b->GetIdentifiant())});
       }},
      {"sonde",
       [&](TBoutCanalEssai* bout) {
         s->TransmettreMessage(bout, b->GetIdentifiant(), inconnu, 0, AutorisationsSonde, {});
       }},
      {"fermeture", [&](TBoutCanalEssai* bout) { RetirerRoutesVia(s.get(), bout); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const auto second = Canal(s.get(), b.get(), u"sb2"_qs);
    const int32_t references = second->a->RefCount();
    s->DeclarerInterlocuteurs(second->a.get());
    EXPECT_EQ(s->NombreCanauxEnAttente(), 1u);
    EXPECT_GT(second->a->RefCount(), references);
    c.evenement(second->a.get());
    EXPECT_EQ(s->NombreCanauxEnAttente(), 0u);
    EXPECT_FALSE(s->Route(inconnu));
    EXPECT_EQ(second->a->RefCount(), references);
    file.Pomper();
  }
  EXPECT_EQ(Connectes(s.get()), QStringList{u"B*"_qs});
}

}  // namespace
}  // namespace orvane
