/*
 * Tests a generated proxy of a service interface: a call on it becomes a numbered method and a
 * frame of arguments, which a concentrator receives in InvoquerMethode. One test concentrator
 * turns the frame into request bytes and back before the implementation runs; the other records
 * frames and may repeat them on a target. The tests follow values both ways, then check reference
 * counts, frame memory, the registry of generated interfaces, recycling of proxies and refusal of
 * descriptions that do not match. In each, GenererInterface must succeed before the concentrator
 * can be asked for the service interface.
 */
#include "serialisation/services_invocables/concentrateur_interface.h"

#include "serialisation/services_invocables/appel_service.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "serialisation/services_invocables/info_service.h"
#include "serialisation/services_invocables/serialisateur_record.h"
#include "serialisation/services_invocables/serialisateurs_tableaux.h"
#include "serialisation/services_invocables/tests/outils_services_essai.h"
#include "serialisation/services_invocables/trame_appel.h"
#include "testing/contrats/ancetre_essai.h"
#include "testing/contrats/essai_services_contrat.h"
#include "testing/distributions_comptees_essai.h"
#include "testing/memoire_essai.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numeric>
#include <vector>

namespace orvane {
namespace {

using test::AttendreErreur;
using test::TAncetre;

// The implementation behind the dispatcher: each method does something that
// shows every argument arrived.
class TServiceEssai : public TObjetInterfacable, public IEssaiService {
 public:
  // True lets the last release free the object, so a test that reads its fields through a raw
  // pointer must keep a reference as well.
  TServiceEssai() : TObjetInterfacable(true) {}

  int32_t Version() override { return 42; }
  void Vider() override { ++videurs; }
  double Somme(int32_t a, double b) override { return a + b; }
  QString Saluer(const QString& nom) override { return u"Bonjour "_qs + nom; }
  void Echanger(int32_t& valeur, QString& ancienne) override {
    // The old value must be written out before it is multiplied: 7 gives "7" in ancienne and 70 in
    // valeur. In the other order ancienne would be "70".
    ancienne = QString::number(valeur);
    valeur *= 10;
  }
  void Deplacer(TPoint& point) override { deplace = point; }
  void Copier(const TPoint& source, TPoint& copie) override {
    copie = source;
    copie.X += 1;
    copie.Nom += u'!';
  }
  int32_t Additionner(std::span<const int32_t> valeurs) override {
    return std::accumulate(valeurs.begin(), valeurs.end(), 0);
  }
  QString Joindre(std::span<const QString> textes, const QString& separateur) override {
    // A null string still counts as an element, so a, null and c joined with "-" give "a--c".
    return QStringList(textes.begin(), textes.end()).join(separateur);
  }
  TCouleurs Melanger(TCouleurs couleurs, TCouleur couleur) override {
    couleurs.Inclure(couleur);
    return couleurs;
  }
  TEntiers Longueurs(const TPoints& points) override {
    TEntiers r;
    // One result per point: "abc" at (1, 2) gives 3 + 1 + 2 = 6, and a null name at (10, 20) gives
    // 30.
    for (const TPoint& p : points) r.push_back(static_cast<int32_t>(p.Nom.size()) + p.X + p.Y);
    return r;
  }
  int64_t Scalaires(bool a, int8_t b, uint8_t c, int16_t d, uint16_t e, uint32_t f, int64_t g, uint64_t h, float i,
                    QChar j) override {
    // The widest types are summed as 64-bit signed values, and the float loses its fraction before
    // it is added, so 2.5 counts as 2.
    return (a ? 1 : 0) + b + c + d + e + static_cast<int64_t>(f) + g + static_cast<int64_t>(h) +
           static_cast<int64_t>(i) + j.unicode();
  }
  IPtr<IEssaiAncetre> Relayer(IEssaiAncetre* cible, IPtr<IEssaiAncetre>& autre) override {
    // Two interfaces go back, one through the reference parameter and one as the result. A target
    // of version 5 yields an object of version 6 in autre; a null target yields -1 and a null
    // result.
    autre = TAncetre::De(cible ? cible->Version() + 1 : -1);
    return cible;
  }
  TGUID Retourner(const TGUID& guid, const TDessin& dessinParam) override {
    dessin = dessinParam;
    return guid;
  }

  int32_t videurs = 0;
  TPoint deplace;
  TDessin dessin;

 protected:
  // The service interface is tried first and the base answers for the rest. Without the first
  // half, a query for IEssaiService would depend on the base, which is not told of it here.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IEssaiService>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// A proxy's concentrator that takes every call across bytes: the calling
// side writes the request, the receiving side reads it into a frame that the
// dispatcher hands to the implementation, and the reply comes back.
class TConcentrateurBoucle : public TConcentrateurDInterface {
 public:
  // The concentrator holds its own reference to the implementation, so a caller may hand over a
  // new object and keep none itself.
  explicit TConcentrateurBoucle(IInterface* implementation)
      : TConcentrateurDInterface(true), implementation_(implementation) {}

  int32_t InvoquerMethode(int32_t numero, uint8_t* trame) override {
    // Methods 0 to 2 are QueryInterface, _AddRef and _Release. They act on the concentrator itself
    // and do not pass through bytes.
    if (numero < 3) return TConcentrateurDInterface::InvoquerMethode(numero, trame);
    // The outer lambda stands for the transport: it gets the request and returns the reply bytes.
    // The inner one gets a second frame, t, built from the request, so the implementation does not
    // work on the caller's frame.
    AppelerMethodeService(Description(), numero, trame, [&](int32_t n, const QByteArray& requete, int32_t options) {
      // Kept before the call runs, so the last element is the request of the latest service call
      // even when the implementation throws.
      requetes.append(requete);
      return ExecuterMethodeService(Description(), n, requete, options, [&](int32_t m, uint8_t* t) {
        DistribuerAppel(Description(), implementation_.get(), m, t);
      });
    });
    return Description()->GetMethode(numero)->TaillePile();
  }

  QList<QByteArray> requetes;

 private:
  IPtr<IInterface> implementation_;
};

// Keeps a copy of each frame that it receives and repeats the call on a target.
class TConcentrateurTemoin : public TConcentrateurDInterface {
 public:
  explicit TConcentrateurTemoin(bool libererAuDernierRelachement = true)
      : TConcentrateurDInterface(libererAuDernierRelachement) {}

  int32_t InvoquerMethode(int32_t numero, uint8_t* trame) override {
    // Recording grows two vectors and copies bytes, so it can be switched off where heap use is
    // measured.
    if (garder) {
      numeros.push_back(numero);
      // Root methods take a fixed 32 bytes here, while service methods take their size from the
      // description.
      const int32_t taille = numero < 3 ? 32 : Description()->GetMethode(numero)->TaillePile();
      // The copy is made before the call, so it shows the arguments and not the results. It is a
      // raw copy of bytes: a string or interface in it holds no reference, and may be read just
      // while the original lives.
      trames.emplace_back(reinterpret_cast<char*>(trame), taille + OffsetInterfaceTrame);
    }
    // Root methods go to the base even with a target set, so references are counted for the
    // concentrator and not for the target. With no target, service methods go to the base too.
    if (cible && numero >= 3) return InvoquerSurInterface(cible.get(), numero, trame);
    return TConcentrateurDInterface::InvoquerMethode(numero, trame);
  }

  bool garder = true;
  std::vector<int32_t> numeros;
  std::vector<QByteArray> trames;
  // Counts as a reference to the target, which may be the sole one.
  IPtr<IInterface> cible;
};

// Creates a new description at each call. The concentrators above do not use this function: their
// Description() is a member that they inherit.
IPtr<IInfoServiceInvocable> Description() {
  return Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IEssaiService>());
}

// Gives the tests below a common start; those that need neither services nor TAncetre use plain
// TEST instead.
class ConcentrateurInterface : public test::EssaiServices {
 protected:
  void SetUp() override {
    test::EssaiServices::SetUp();
    // Relayer and Retourner send TAncetre objects as bytes and get copies at the other end, so the
    // class is declared before a test body runs.
    TAncetre::DeclarerMetaInfoClasse();
  }
};

TEST_F(ConcentrateurInterface, BoucleMandataireOctetsDistributeurImplementation) {
  auto* implementation = Creer<TServiceEssai>();
  // Keeps the implementation alive for the whole test, since its fields are read through the raw
  // pointer after the calls.
  IPtr<IInterface> garde(static_cast<IEssaiService*>(implementation));
  auto* concentrateur = Creer<TConcentrateurBoucle>(static_cast<IEssaiService*>(implementation));
  concentrateur->GenererInterface(Description().get());
  // s becomes the owner of the concentrator. The raw pointer is good for reading requetes just as
  // long as s lives.
  IPtr<IEssaiService> s = Interroger<IEssaiService>(static_cast<IAvecConteneur*>(concentrateur));
  ASSERT_TRUE(s);

  EXPECT_EQ(s->Version(), 42);
  s->Vider();
  EXPECT_EQ(implementation->videurs, 1);
  EXPECT_EQ(s->Somme(2, 0.25), 2.25);
  // The request body: the in-values in parameter order, nothing else.
  EXPECT_EQ(test::Hex(concentrateur->requetes.back()), test::Hex(test::Entier(2) + test::Double(0.25)));
  EXPECT_EQ(s->Saluer(u"Anne"_qs), u"Bonjour Anne"_qs);
  EXPECT_EQ(s->Saluer(QString()), u"Bonjour "_qs);

  int32_t valeur = 7;
  QString ancienne = u"rien"_qs;
  // ancienne starts as "rien" to show that an out parameter is replaced whatever it held.
  s->Echanger(valeur, ancienne);
  EXPECT_EQ(valeur, 70);
  EXPECT_EQ(ancienne, u"7"_qs);

  TPoint point{3, 4, u"P"_qs};
  s->Deplacer(point);
  EXPECT_EQ(implementation->deplace.Nom, u"P"_qs);
  EXPECT_EQ(implementation->deplace.Y, 4);
  TPoint copie;
  s->Copier(point, copie);
  // X is 3 in the source and the implementation adds 1; Y stays 4. The change shows that the copy
  // was made behind the proxy.
  EXPECT_EQ(copie.X, 4);
  EXPECT_EQ(copie.Y, 4);
  EXPECT_EQ(copie.Nom, u"P!"_qs);

  const std::vector<int32_t> valeurs = {1, 2, 3, 40};
  EXPECT_EQ(s->Additionner(valeurs), 46);
  // An empty span has to arrive as zero elements, for which the sum is 0.
  EXPECT_EQ(s->Additionner({}), 0);
  const std::vector<QString> textes = {u"a"_qs, QString(), u"c"_qs};
  EXPECT_EQ(s->Joindre(textes, u"-"_qs), u"a--c"_qs);

  const TCouleurs couleurs = s->Melanger(TCouleurs{TCouleur::Rouge}, TCouleur::Bleu);
  EXPECT_EQ(couleurs, (TCouleurs{TCouleur::Rouge, TCouleur::Bleu}));

  const TPoints points = {{1, 2, u"abc"_qs}, {10, 20, QString()}};
  EXPECT_EQ(s->Longueurs(points), (TEntiers{6, 30}));
  EXPECT_EQ(s->Longueurs({}), TEntiers{});

  // Several values exceed the signed range of their width, such as 200 in 8 bits, 60000 in 16 and
  // 4000000000 in 32, and -5000000000 needs 64 bits. A value cut short or given the wrong sign
  // changes the total, which should be -999940027.
  EXPECT_EQ(s->Scalaires(true, -2, 200, -300, 60000, 4000000000u, -5000000000, 7, 2.5f, QChar(u'A')),
            1 - 2 + 200 - 300 + 60000 + 4000000000ll - 5000000000ll + 7 + 2 + 65);

  IPtr<IEssaiAncetre> autre;
  const IPtr<IEssaiAncetre> cible = TAncetre::De(5);
  IPtr<IEssaiAncetre> relais = s->Relayer(cible.get(), autre);
  ASSERT_TRUE(autre && relais);
  EXPECT_EQ(autre->Version(), 6);
  EXPECT_EQ(relais->Version(), 5);
  EXPECT_NE(relais.get(), cible.get());  // a copy came back across the bytes
  // A null interface crosses as null, yet autre, which still held the object of version 6, is
  // replaced by a new one.
  EXPECT_FALSE(s->Relayer(nullptr, autre));
  EXPECT_EQ(autre->Version(), -1);

  TDessin dessin;
  dessin.Points = {{1, 1, u"x"_qs}};
  dessin.Couleurs = {TCouleur::Vert};
  dessin.Identifiant = TGUID::Parse("{01234567-89AB-CDEF-0123-456789ABCDEF}");
  dessin.Auteur = cible;
  EXPECT_EQ(s->Retourner(IEssaiService::IID, dessin), IEssaiService::IID);
  EXPECT_EQ(implementation->dessin.Points.size(), 1u);
  EXPECT_EQ(implementation->dessin.Points[0].Nom, u"x"_qs);
  EXPECT_EQ(implementation->dessin.Couleurs, TCouleurs{TCouleur::Vert});
  EXPECT_EQ(implementation->dessin.Identifiant, dessin.Identifiant);
  ASSERT_TRUE(implementation->dessin.Auteur);
  EXPECT_EQ(implementation->dessin.Auteur->Version(), 5);
  // Releases the ancestor held by the stored record here, ahead of the implementation itself.
  implementation->dessin = {};
}

TEST_F(ConcentrateurInterface, ArgumentsAuxOffsetsDeLaDescriptionEtRejouesSurUneCible) {
  auto* cible = Creer<TServiceEssai>();
  auto* concentrateur = Creer<TConcentrateurTemoin>();
  // This is the sole reference to the target, so it lives as long as the concentrator, which s in
  // turn keeps alive.
  concentrateur->cible = static_cast<IEssaiService*>(cible);
  IPtr<IInfoServiceInvocable> description = Description();
  concentrateur->GenererInterface(description.get());
  IPtr<IEssaiService> s = Interroger<IEssaiService>(static_cast<IAvecConteneur*>(concentrateur));

  // function Somme(A: Integer; B: Double): Double — A at 32, the double B at
  // 40 (floating-point register mask 4), the result in the result slot.
  EXPECT_EQ(s->Somme(7, 0.1), 7.1);
  // Service methods are numbered from 3 in the order of the interface: Version is 3, Vider 4 and
  // Somme 5.
  ASSERT_EQ(concentrateur->numeros.back(), 5);
  const QByteArray& trame = concentrateur->trames.back();
  // The first 24 bytes come before the arguments. Next is the interface pointer that the call was
  // made on, here the proxy itself.
  EXPECT_EQ(LireValeurTrame<IInterface*>(trame.data() + 24), static_cast<IInterface*>(s.get()));
  EXPECT_EQ(LireValeurTrame<int32_t>(trame.data() + 32), 7);
  EXPECT_EQ(LireValeurTrame<double>(trame.data() + 40), 0.1);
  // Counting 8-byte slots from offset 24, B at 40 is slot (40 - 24) / 8 = 2, and bit 2 of the mask
  // is 4.
  EXPECT_EQ(description->GetMethode(5)->MasqueSse(), 4);
  EXPECT_EQ(concentrateur->trames.back().size(), 24 + description->GetMethode(5)->TaillePile());

  // Methods 0 to 2 are repeated on the target itself.
  TTrameAppel trame0(32);
  IInterface* c = static_cast<IEssaiService*>(cible);
  // The result is the new count. The target has one reference from the concentrator, so _AddRef
  // gives 2 and the _Release that follows brings it back to 1.
  EXPECT_EQ(concentrateur->InvoquerSurInterface(c, 1, trame0.Donnees()), 2);
  EXPECT_EQ(concentrateur->InvoquerSurInterface(c, 2, trame0.Donnees()), 1);
  // A number that the description does not have is refused.
  TTrameAppel trame99(32);
  AttendreErreur<Exception>([&] { concentrateur->InvoquerSurInterface(c, 99, trame99.Donnees()); },
                            u"Appel refusé : le service IEssaiService n'a pas de méthode de numéro 99."_qs);
}

TEST_F(ConcentrateurInterface, MethodesRacineParLaBaseEtCompteurPartage) {
  // Neither object frees itself at the last release, so counts can be read down to zero and both
  // are freed by hand at the end.
  auto* proprietaire = Creer<TObjetInterfacable>(false);
  auto* concentrateur = Creer<TConcentrateurTemoin>(false);
  // With a container set, references to the concentrator or its proxy are counted on the
  // container. That is why the owner's count moves below while the concentrator's own stays 0.
  concentrateur->SetConteneur(proprietaire, false);
  concentrateur->GenererInterface(Description().get());
  IPtr<IInterface> generee = concentrateur->GetInterfaceGeneree();
  ASSERT_TRUE(generee);
  // Taking the reference was method 1 of the generated interface.
  EXPECT_EQ(concentrateur->numeros, (std::vector<int32_t>{1}));
  EXPECT_EQ(proprietaire->RefCount(), 1);
  {
    // QueryInterface of the described GUID: the same generated interface,
    // counted for the caller through method 1.
    IPtr<IEssaiService> s = Interroger<IEssaiService>(generee);
    ASSERT_TRUE(s);
    EXPECT_EQ(static_cast<IInterface*>(s.get()), generee.get());
    EXPECT_EQ(proprietaire->RefCount(), 2);
    EXPECT_EQ(concentrateur->numeros, (std::vector<int32_t>{1, 0, 1}));
    // IInterface: the concentrator's own.
    IPtr<IInterface> racine = Interroger<IInterface>(generee);
    EXPECT_EQ(racine.get(), static_cast<IInterface*>(static_cast<IAvecConteneur*>(concentrateur)));
    // Three references exist by now: generee, s and racine, so this one makes 4. Racine was
    // counted directly on the concentrator, without method 1, which is why the list below shows a
    // single 0 for it.
    EXPECT_EQ(s->_AddRef(), 4);
    EXPECT_EQ(s->_Release(), 3);
    EXPECT_EQ(concentrateur->numeros, (std::vector<int32_t>{1, 0, 1, 0, 1, 2}));
  }
  EXPECT_EQ(proprietaire->RefCount(), 1);
  EXPECT_EQ(concentrateur->RefCount(), 0);
  // The base does nothing for other numbers: the call returns empty values.
  EXPECT_EQ(Interroger<IEssaiService>(generee)->Saluer(u"x"_qs), QString());
  // The release is itself a call through the proxy to the concentrator and on to the owner. It
  // must come first, then the concentrator goes, then the owner.
  generee = nullptr;
  concentrateur->Free();
  proprietaire->Free();
}

// Frames below and above the size kept in the object itself: each zeroed and
// aligned, though the previous one in the same place was filled.
TEST(TrameAppel, ChaqueTailleZeroeEtAlignee) {
  // Negative sizes count as zero, so -8 gives a frame of OffsetInterfaceTrame bytes. Steps of 4
  // also give sizes that are not multiples of 16, where the alignment still has to hold.
  for (int32_t taillePile = -8; taillePile <= 600; taillePile += 4) {
    TTrameAppel trame(taillePile);
    ASSERT_EQ(trame.Taille(), std::max(taillePile, 0) + OffsetInterfaceTrame);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(trame.Donnees()) % 16, 0u) << taillePile;
    const auto taille = static_cast<size_t>(trame.Taille());
    EXPECT_EQ(std::count(trame.Donnees(), trame.Donnees() + taille, uint8_t{0}), static_cast<ptrdiff_t>(taille))
        << taillePile;
    // Comes after the checks, and leaves non-zero bytes for the next frame to clear.
    std::memset(trame.Donnees(), 0xA5, taille);
  }
}

// A proxy call whose frame and parameters fit in place takes no heap memory;
// one of more parameters (Scalaires) still passes every value.
TEST_F(ConcentrateurInterface, AppelSansAllocationPourSaTrame) {
  auto* cible = Creer<TServiceEssai>();
  IPtr<IInterface> garde(static_cast<IEssaiService*>(cible));
  auto* concentrateur = Creer<TConcentrateurTemoin>();
  concentrateur->cible = static_cast<IEssaiService*>(cible);
  concentrateur->GenererInterface(Description().get());
  IPtr<IEssaiService> s = Interroger<IEssaiService>(static_cast<IAvecConteneur*>(concentrateur));
  // Set before the measured calls, as the recording would itself take heap memory.
  concentrateur->garder = false;
  // An empty name: a string in a frame is a QString of its own.
  TPoint point{3, 4, QString()};
  double somme = 0;
  const int64_t pic = test::PicMemoire([&] {
    somme = s->Somme(7, 0.5);
    s->Deplacer(point);
  });
  EXPECT_EQ(somme, 7.5);
  EXPECT_EQ(cible->deplace.X, 3);
  EXPECT_EQ(cible->deplace.Y, 4);
  // Where heap use cannot be measured, the test still checks the values that arrived.
  if (test::MesureMemoireDisponible()) {
    EXPECT_EQ(pic, 0);
  }
  EXPECT_EQ(s->Scalaires(true, -2, 200, -300, 60000, 4000000000u, -5000000000, 7, 2.5f, QChar(u'A')),
            1 - 2 + 200 - 300 + 60000 + 4000000000ll - 5000000000ll + 7 + 2 + 65);
}

// Lookups in turn over several interfaces of the registry: each GUID finds
// its own entry, a GUID entered after a failed lookup is then found, and
// entering one again replaces its entry.
TEST(RegistreInterfacesGenerees, ChaqueGuidTrouveSonInterface) {
  std::vector<TGUID> guids;
  // The GUIDs differ in their first field alone, so a lookup that ignored it would return the
  // wrong entry.
  for (uint32_t i = 0; i < 7; ++i) guids.push_back(TGUID{0x5EED0000u + i, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}});
  // The last GUID is left out on purpose and entered after the first round.
  for (size_t i = 0; i + 1 < guids.size(); ++i) EnregistrerInterfaceGeneree({.guid = guids[i]});
  const TGUID& tardif = guids.back();
  for (int tour = 0; tour < 3; ++tour) {
    for (const TGUID& g : guids) {
      const TInterfaceGeneree* trouvee = InterfaceGenereeDe(g);
      // Addresses can be compared because g and tardif both refer to elements of the same vector,
      // which no longer grows.
      if (&g == &tardif && tour == 0) {
        EXPECT_EQ(trouvee, nullptr);
        continue;
      }
      ASSERT_NE(trouvee, nullptr) << tour;
      EXPECT_EQ(trouvee->guid, g);
      // Entries made with a GUID alone have no distribuer. The first one gets it after round 1, so
      // round 2 is the sole round in which it is expected.
      EXPECT_EQ(trouvee->distribuer, &g == &guids[0] && tour == 2 ? &DistribuerAppel : nullptr) << tour;
    }
    // Round 0 has just failed to find this GUID, so rounds 1 and 2 show that the failure was not
    // remembered.
    if (tour == 0) EnregistrerInterfaceGeneree({.guid = tardif});
    if (tour == 1) EnregistrerInterfaceGeneree({.guid = guids[0], .distribuer = &DistribuerAppel});
  }
  EXPECT_EQ(InterfaceGenereeDe(IEssaiService::IID)->guid, IEssaiService::IID);
}

// The concentrator keeps the registry's entry of its description's GUID and
// takes it as it stands at each call: an entry entered again is used from the
// next call on.
TEST_F(ConcentrateurInterface, AppelsParLEntreeDuRegistreTelleQuelle) {
  auto* cible = Creer<TServiceEssai>();
  IPtr<IInterface> garde(static_cast<IEssaiService*>(cible));
  auto* concentrateur = Creer<TConcentrateurTemoin>();
  concentrateur->garder = false;
  concentrateur->cible = garde;
  concentrateur->GenererInterface(Description().get());
  IPtr<IEssaiService> s = Interroger<IEssaiService>(static_cast<IAvecConteneur*>(concentrateur));
  EXPECT_EQ(s->Version(), 42);

  // Made after the proxy, and after one call that it therefore does not count. The two calls that
  // follow must go through the replaced entry without a new GenererInterface.
  test::TDistributionsComptees comptees(IEssaiService::IID);
  EXPECT_EQ(s->Somme(2, 0.5), 2.5);
  EXPECT_EQ(s->Version(), 42);
  EXPECT_EQ(comptees.Nombre(), 2);
  comptees.Retablir();
  EXPECT_EQ(s->Version(), 42);
  // Still 2: once the entry is put back, the last call no longer passes through the counter.
  EXPECT_EQ(comptees.Nombre(), 2);
}

TEST_F(ConcentrateurInterface, AppelApresDestructionDuConcentrateur) {
  auto* concentrateur = Creer<TConcentrateurTemoin>();
  IPtr<IInfoServiceInvocable> description = Description();
  concentrateur->GenererInterface(description.get());
  // Kept without a reference, to call the proxy after its concentrator has gone.
  IEssaiService* perime;
  {
    IPtr<IEssaiService> s = Interroger<IEssaiService>(static_cast<IAvecConteneur*>(concentrateur));
    perime = s.get();
  }  // the last reference frees the concentrator
  AttendreErreur<Exception>([&] { perime->Somme(1, 2.0); }, u"Tentative d'accès à du code dynamique libéré."_qs);
  // Even _AddRef throws, so a stale pointer cannot be put back into an IPtr.
  AttendreErreur<Exception>([&] { perime->_AddRef(); }, u"Tentative d'accès à du code dynamique libéré."_qs);

  // A new concentrator of the same interface takes the same proxy back.
  auto* suivant = Creer<TConcentrateurTemoin>();
  suivant->GenererInterface(description.get());
  IPtr<IEssaiService> s = Interroger<IEssaiService>(static_cast<IAvecConteneur*>(suivant));
  EXPECT_EQ(s.get(), perime);
  // There is no target, so the base leaves the result empty and Version gives 0. The recorded
  // number 3 shows that the call reached the new concentrator and not the old one.
  EXPECT_EQ(s->Version(), 0);
  EXPECT_EQ(suivant->numeros.back(), 3);
}

TEST_F(ConcentrateurInterface, RecyclageParInterfacePendantDixMinutes) {
  const TInterfaceGeneree* service = InterfaceGenereeDe(IEssaiService::IID);
  const TInterfaceGeneree* compact = InterfaceGenereeDe(IEssaiCompact::IID);
  ASSERT_TRUE(service && compact);
  // An injector of its own, so proxies given back by other tests do not alter the counts.
  TInjecteurCode injecteur;
  TMandataire* a = injecteur.AllouerMemoire(*service);
  injecteur.LibererMemoire(a, *service);
  EXPECT_EQ(injecteur.NombreARecycler(), 1);
  // Another interface: a new proxy; the same one: the one given back.
  TMandataire* b = injecteur.AllouerMemoire(*compact);
  // a is waiting at this moment, but it belongs to another interface and must not be handed out
  // for this one.
  EXPECT_NE(b, a);
  EXPECT_EQ(injecteur.AllouerMemoire(*service), a);
  injecteur.LibererMemoire(a, *service);
  injecteur.LibererMemoire(b, *compact);
  EXPECT_EQ(injecteur.NombreARecycler(), 2);
  // Past ten minutes, what was given back is freed at the next use.
  TInjecteurCode::DecalerHorloge(TInjecteurCode::DureeRecyclage + 1);
  TMandataire* c = injecteur.AllouerMemoire(*service);
  EXPECT_EQ(c, a);
  // Nothing is left waiting: b is gone, and c is in the hands of the caller.
  EXPECT_EQ(injecteur.NombreARecycler(), 0);
  // The clock shift belongs to the class and not to this injector, so it is undone for the tests
  // that run later.
  TInjecteurCode::DecalerHorloge(-(TInjecteurCode::DureeRecyclage + 1));
  // A proxy that has been handed out and not given back belongs to the caller, which must delete
  // it.
  delete c;
}

TEST_F(ConcentrateurInterface, DescriptionsSansInterfaceGenereeOuDiscordante) {
  // A service that no contract declares: no interface of its GUID.
  auto* inconnu = Creer<TConcentrateurTemoin>(false);
  IPtr<TInfoServiceInvocable> autre = Creer<TInfoServiceInvocable>();
  autre->SetGuidService(TGUID::Parse("{11111111-2222-3333-4444-555555555555}"));
  autre->SetNombreMethodes(3);
  // An unknown GUID is not an error: the call returns quietly and leaves the interface null. A
  // known GUID with other methods throws instead, as below.
  inconnu->GenererInterface(autre.get());
  EXPECT_FALSE(inconnu->GetInterfaceGeneree());
  inconnu->Free();

  // The GUID of a generated interface with other methods: refused.
  auto* discordant = Creer<TConcentrateurTemoin>(false);
  IPtr<TInfoServiceInvocable> faux = Creer<TInfoServiceInvocable>();
  faux->SetGuidService(IEssaiCompact::IID);
  faux->SetNomService(u"IEssaiCompact"_qs);
  // Four methods are the three root ones and a single service method, number 3.
  faux->SetNombreMethodes(4);
  faux->GetMethode(3)->SetNom(u"Saluer"_qs);
  faux->GetMethode(3)->CalculerDisposition();
  AttendreErreur<Exception>([&] { discordant->GenererInterface(faux.get()); },
                            u"La description du service IEssaiCompact ne correspond pas à son interface générée "
                            u"(méthode Saluer)."_qs);
  // A refusal leaves no interface behind, and the concentrator can still be freed in the normal
  // way.
  EXPECT_FALSE(discordant->GetInterfaceGeneree());
  discordant->Free();
}

TEST_F(ConcentrateurInterface, DescriptionReluePlaceLesChampsAutrement) {
  // A description read back from its bytes lays records out from their
  // fields' sizes, not from C++: the proxy still converts field by field.
  IPtr<IInfoServiceInvocable> locale = Description();
  test::Binaire b;
  SerialiserAvecFormat(TFSTout::Classe(), dynamic_cast<TObject*>(locale.get()), b.f.get());
  // Goes back to the start of what was written, so that the next step reads the description from
  // its first byte.
  b.Relire();
  IPtr<TInfoServiceInvocable> relue = Creer<TInfoServiceInvocable>();
  DeserialiserAvecFormat(TFSTout::Classe(), relue.get(), b.f.get());

  // No other reference is kept here: the concentrator owns the implementation, and s owns the
  // concentrator.
  auto* implementation = Creer<TServiceEssai>();
  auto* concentrateur = Creer<TConcentrateurBoucle>(static_cast<IEssaiService*>(implementation));
  concentrateur->GenererInterface(relue.get());
  IPtr<IEssaiService> s = Interroger<IEssaiService>(static_cast<IAvecConteneur*>(concentrateur));
  TPoint copie;
  s->Copier(TPoint{1, 2, u"q"_qs}, copie);
  // The implementation adds 1 to X and "!" to the name, so the values went through it and came
  // back into the right fields.
  EXPECT_EQ(copie.X, 2);
  EXPECT_EQ(copie.Nom, u"q!"_qs);
  EXPECT_EQ(s->Longueurs(TPoints{{1, 1, u"ab"_qs}}), TEntiers{4});
}

TEST_F(ConcentrateurInterface, ModesDUnPairDiscordantsRefuses) {
  // A peer's description that would let a call write into a const argument,
  // read an out variable as input, or move a value's address: each change
  // of a description read back from its bytes is refused for its method.
  using M = TypeModeParametre;
  // For a function the arguments start at index 1: the one array of Additionner is at 1. For a
  // procedure they start at 0, as with valeur in Echanger.
  const auto parametre = [](TInfoServiceInvocable* d, int32_t methode, int32_t indice) {
    return d->GetMethode(methode)->GetParametre(indice);
  };
  // Lays the method out again after its modes change, so the case is a consistent description that
  // is wrong for this interface and not a half-changed one.
  const auto redisposer = [](TInfoServiceInvocable* d, int32_t methode) {
    d->GetMethode(methode)->CalculerDisposition();
  };
  struct Cas {
    const char* nom;
    int32_t methode;
    std::function<void(TInfoServiceInvocable*)> changer;
  };
  // The lambdas hold the two helpers by reference, which works because the helpers outlive this
  // list.
  const std::vector<Cas> cas = {
      {"chaine const devenue sortie", 6,
       [&](TInfoServiceInvocable* d) {
         parametre(d, 6, 1)->SetModesAPriori({M::mpSortant, M::mpParReference});
         redisposer(d, 6);
       }},
      {"variable out devenue entree", 7,
       [&](TInfoServiceInvocable* d) {
         parametre(d, 7, 1)->SetModesAPriori({M::mpEntrant, M::mpParReference});
         redisposer(d, 7);
       }},
      {"variable var passee par valeur", 7,
       [&](TInfoServiceInvocable* d) {
         parametre(d, 7, 0)->SetModesAPriori({M::mpEntrant});
         redisposer(d, 7);
       }},
      {"modes disposes seuls", 5,
       [&](TInfoServiceInvocable* d) {
         // Changes the laid-out modes alone and does not lay the method out again, so they differ
         // from the a priori modes. The check has to look at both.
         parametre(d, 5, 1)->SetModes({M::mpEntrant, M::mpSortant});
       }},
      {"champ d'enregistrement en sortie", 9,
       [&](TInfoServiceInvocable* d) {
         dynamic_cast<TSerialisateurParametreRecord*>(parametre(d, 9, 0)->Serialisateur())
             ->GetChamp(2)
             ->SetModesAPriori({M::mpSortant});
       }},
      {"champ d'enregistrement d'un element de tableau", 13,
       [&](TInfoServiceInvocable* d) {
         // The change sits three levels down: the array, its element, then a field of the
         // element's record. The error still has to name the method that holds it.
         auto* tableau = dynamic_cast<TSerialisateurParametreTableau*>(parametre(d, 13, 1)->Serialisateur());
         dynamic_cast<TSerialisateurParametreRecord*>(tableau->SousParametreElements()->Serialisateur())
             ->GetChamp(0)
             ->SetModes({M::mpSortant, M::mpParReference});
       }},
      {"elements d'un tableau par reference", 10,
       [&](TInfoServiceInvocable* d) {
         dynamic_cast<TSerialisateurParametreTableau*>(parametre(d, 10, 1)->Serialisateur())
             ->SousParametreElements()
             ->SetModesAPriori({M::mpParReference});
       }},
  };
  IPtr<IInfoServiceInvocable> locale = Description();
  test::Binaire b;
  SerialiserAvecFormat(TFSTout::Classe(), dynamic_cast<TObject*>(locale.get()), b.f.get());
  // Written once; each case reads its own description from these bytes, so one change does not
  // carry over to the next.
  const QByteArray octets = b.Ecrits();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    test::Binaire lecture(octets);
    IPtr<TInfoServiceInvocable> pair = Creer<TInfoServiceInvocable>();
    DeserialiserAvecFormat(TFSTout::Classe(), pair.get(), lecture.f.get());
    // The same bytes read back unchanged are accepted in the test above, so a refusal here comes
    // from this one change.
    c.changer(pair.get());
    auto* concentrateur = Creer<TConcentrateurTemoin>(false);
    // The expected message takes the method's name from the peer's description, by the number
    // given in the case.
    AttendreErreur<Exception>([&] { concentrateur->GenererInterface(pair.get()); },
                              u"La description du service IEssaiService ne correspond pas à son interface générée "
                              u"(méthode "_qs +
                                  pair->GetMethode(c.methode)->Nom() + u")."_qs);
    EXPECT_FALSE(concentrateur->GetInterfaceGeneree());
    concentrateur->Free();
  }
}

}  // namespace
}  // namespace orvane
