// A list panel's column layout read back from a store (ChargerColonnes)
// whose every answer comes from the input: the first bytes choose the
// columns (names, duplicates and empty ones included), the flags, the grid's
// options, its grouping levels and sort criteria; then each question the
// store is asked takes the next bytes (whether it answers, and what: widths,
// ranks, visibilities, rights, criteria, free value, levels), a byte of 0xFF
// making the store raise. No crash, no hang; after a load every column is in
// the order once, widths, criteria and levels within their bounds, the
// widths laid out again and written back; after a store that raised, the
// layout as it was.
#include "fuzz/ecrans/application_fuzz.h"
#include "foundation/base/objet_interfacable.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/elements/persistance_colonnes.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QApplication>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using namespace orvane;

void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

// The input read from its start; past its end every read gives 0.
class TOctets {
 public:
  TOctets(const uint8_t* donnees, size_t taille) : FDonnees(donnees), FTaille(taille) {}
  uint8_t Octet() { return FPosition < FTaille ? FDonnees[FPosition++] : 0; }
  // Small values, the edges of the type, or four raw bytes.
  int32_t Entier() {
    const uint8_t choix = Octet();
    if (choix < 16) return choix - 4;
    if (choix < 24) {
      static constexpr std::array<int32_t, 8> kBords = {std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max(),
                                                        -100'000,
                                                        99'999,
                                                        100'000,
                                                        100'001,
                                                        1 << 20,
                                                        -(1 << 20)};
      return kBords[choix - 16];
    }
    uint32_t brut = 0;
    for (int i = 0; i < 4; ++i) brut = (brut << 8) | Octet();
    int32_t valeur = 0;
    std::memcpy(&valeur, &brut, sizeof valeur);
    return valeur;
  }

 private:
  const uint8_t* FDonnees;
  size_t FTaille;
  size_t FPosition = 0;
};

// Answers from the input; writes go nowhere.
class TStoreOctets : public TObjetInterfacable, public IPersistanceColonnes {
 public:
  explicit TStoreOctets(TOctets& octets) : TObjetInterfacable(true), FOctets(octets) {}

  void DefinirLargeurReference(int32_t) override {}
  bool ContientColonne(const QString&) override { return Repond(); }
  bool LireLargeur(const QString&, int32_t& largeur, int32_t& largeurMM) override {
    if (!Repond()) return false;
    largeur = FOctets.Entier();
    largeurMM = FOctets.Entier();
    return true;
  }
  bool LireAutorisee(const QString&, bool& valeur) override { return LireBooleen(valeur); }
  bool LireEditable(const QString&, bool& valeur) override { return LireBooleen(valeur); }
  bool LireRang(const QString&, int32_t& rang) override {
    if (!Repond()) return false;
    rang = FOctets.Entier();
    return true;
  }
  bool LireVisibilite(const QString&, bool& valeur) override { return LireBooleen(valeur); }
  bool LireTri(const QString&, int32_t& rangTri, bool& avecSens, int8_t& sens) override {
    if (!Repond()) return false;
    rangTri = FOctets.Entier();
    avecSens = (FOctets.Octet() & 1) != 0;
    sens = static_cast<int8_t>(FOctets.Octet());
    return true;
  }
  bool LireValeurLibre(int32_t& valeur) override {
    if (!Repond()) return false;
    valeur = FOctets.Entier();
    return true;
  }
  bool LireNiveaux(int32_t& nombre, int32_t& courant) override {
    if (!Repond()) return false;
    nombre = FOctets.Entier();
    courant = FOctets.Entier();
    return true;
  }
  void EcrireRang(const QString&, int32_t) override {}
  void EcrireLargeur(const QString&, int32_t, int32_t) override {}
  void EcrireVisibilite(const QString&, bool) override {}
  void EcrireAutorisee(const QString&, bool) override {}
  void EcrireEditable(const QString&, bool) override {}
  void EcrireValeurLibre(int32_t) override {}
  void EcrireNiveaux(int32_t, int32_t) override {}
  void EcrireTri(const QString&, bool, int32_t, bool, int8_t) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IPersistanceColonnes>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // One byte: 0xFF raises, else its low bit says whether the store answers.
  bool Repond() {
    const uint8_t octet = FOctets.Octet();
    if (octet == 0xFF) throw std::runtime_error("store");
    return (octet & 1) != 0;
  }
  bool LireBooleen(bool& valeur) {
    if (!Repond()) return false;
    valeur = (FOctets.Octet() & 1) != 0;
    return true;
  }

  TOctets& FOctets;
};

// What a store that raised must leave as it was.
struct TDisposition {
  std::vector<int32_t> Ordre;
  QStringList Affichees;
  std::vector<int32_t> Largeurs;
  int32_t NombreTris = 0;
  int32_t NombreNiveaux = 0;
  int32_t NiveauCourant = 0;
  int32_t ValeurLibre = 0;
  bool operator==(const TDisposition&) const = default;
};

TDisposition Disposition(const TOvCustomSkinListe& panneau) {
  TDisposition d;
  const TOrvaneListe* grille = panneau.Liste();
  for (int32_t i = 0; i < grille->ColonnesOrdonnees().Count(); ++i) {
    const TAbstractInfoColonne* c = grille->GetColonneOrdonnee(i);
    d.Ordre.push_back(c ? c->Numero : -1);
    d.Largeurs.push_back(c ? c->Largeur : -1);
  }
  d.Affichees = grille->NomsColonnesAffichees();
  d.NombreTris = panneau.NombreTris();
  d.NombreNiveaux = panneau.NombreNiveaux();
  d.NiveauCourant = panneau.NiveauCourant();
  d.ValeurLibre = panneau.ValeurLibre();
  return d;
}

constexpr std::array<const char16_t*, 8> kNoms = {u"Nom", u"Code", u"Début", u"Fin", u"Nom", u"", u"Salle", u"Code"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  orvane::test::CreerApplicationFuzz<QApplication>(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TOctets octets(data, size);
  const uint8_t forme = octets.Octet();
  const int32_t nombre = 1 + forme % 8;
  const int32_t drapeaux = octets.Octet();
  const uint8_t reglages = octets.Octet();

  TOvCustomSkinListe panneau;
  panneau.resize(400, 200);
  for (int32_t i = 0; i < nombre; ++i) {
    const int32_t largeur = 20 + 10 * (octets.Octet() % 8);
    panneau.Liste()->AjouterColonne(
        TInfoColonne::CreateNom(QString::fromUtf16(kNoms[octets.Octet() % kNoms.size()]), largeur, {}).release());
  }
  panneau.Liste()->SetFixedCols(std::min<int32_t>((reglages >> 1) % 3, nombre - 1));
  if (reglages & 1) panneau.SetOptions(static_cast<TListOptions>(panneau.Options() | goColSizing));
  panneau.SetNombreNiveaux((reglages >> 3) % 4);
  panneau.SetNombreTris((reglages >> 5) % 3);
  panneau.SetNombreLignes(3);

  const TDisposition avant = Disposition(panneau);
  IPtr<TStoreOctets> store = Creer<TStoreOctets>(octets);
  bool leve = false;
  try {
    panneau.ChargerColonnes(store.get(), drapeaux);
  } catch (const std::runtime_error&) {
    leve = true;
  }
  Verifier(!panneau.DispositionBloquee());
  const TDisposition apres = Disposition(panneau);
  if (leve) {
    Verifier(apres == avant);
    return 0;
  }
  // Every column once in the order, within the widths a grid takes.
  std::vector<int32_t> numeros = apres.Ordre;
  std::sort(numeros.begin(), numeros.end());
  Verifier(static_cast<int32_t>(numeros.size()) == nombre);
  for (int32_t i = 0; i < nombre; ++i) Verifier(numeros[static_cast<size_t>(i)] == i + 1);
  for (int32_t numero = 1; numero <= nombre; ++numero) {
    const TAbstractInfoColonne* c = panneau.Liste()->GetColonneParNumero(numero);
    Verifier(c != nullptr);
    Verifier(c->Largeur >= 0 && c->Largeur <= 100'000 && c->LargeurMM >= 0 && c->LargeurMM <= 100'000);
  }
  Verifier(apres.Affichees.size() <= nombre);
  Verifier(apres.NombreTris >= 0 && apres.NombreTris <= 2);
  Verifier(apres.NombreNiveaux >= 0 && apres.NombreNiveaux <= 9);
  // The level count going to 0 keeps the former current level (the writers' rule).
  Verifier(apres.NiveauCourant >= 0 && apres.NiveauCourant <= 9);
  // What was read lays out and is written back without harm.
  panneau.AjusterLargeursColonnes();
  for (int32_t col = 0; col < panneau.Liste()->ColCount(); ++col) Verifier(panneau.Liste()->GetColWidths(col) >= 0);
  panneau.SauverColonnes(store.get(), drapeaux);
  return 0;
}
