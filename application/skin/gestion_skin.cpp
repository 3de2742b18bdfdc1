/*
 * Manages the colour sets of the skinned look and the slots of skin data that components draw
 * with. Construction activates the theme chosen in the options, fills the sorted lists of sets,
 * creates slots 0 and 1, then subscribes slot 1 to the window-set event. From then on a set
 * reaches a slot either by its key or, for slot 1, through that event. The manager owns the slot
 * data, and components receive plain pointers to it, so it must outlive their use.
 */
#include "application/skin/gestion_skin.h"

#include "application/skin/description_theme.h"
#include "application/evenements/invocateur_multiple.h"
#include "application/parametres/options_orvane.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/text/comparaisons.h"

#include <QObject>

#include <algorithm>

namespace orvane {

OV_TEXTE_RESSOURCE(SJeuCouleursCleAbsente, "Aucun jeu de couleurs sous la clé %d");
OV_TEXTE_RESSOURCE(SEmplacementSkinHorsLimites, "Argument hors limites");
OV_TEXTE_RESSOURCE(SComposantNonSkinnable, "Interface non supportée");

// Translatable names of the predefined sets (GRIS and NEUTRE are literals).
OV_TEXTE_RESSOURCE(SJeuFramboise, "Framboise");
OV_TEXTE_RESSOURCE(SJeuFraise, "Fraise");
OV_TEXTE_RESSOURCE(SJeuCitrouille, "Citrouille");
OV_TEXTE_RESSOURCE(SJeuMandarine, "Mandarine");
OV_TEXTE_RESSOURCE(SJeuMure, "Mûre");
OV_TEXTE_RESSOURCE(SJeuLavande, "Lavande");
OV_TEXTE_RESSOURCE(SJeuPrune, "Prune");
OV_TEXTE_RESSOURCE(SJeuBleu, "Bleu");
OV_TEXTE_RESSOURCE(SJeuBleuOcean, "Bleu océan");
OV_TEXTE_RESSOURCE(SJeuBleuCanard, "Bleu canard");
OV_TEXTE_RESSOURCE(SJeuEmeraude, "Emeraude");
OV_TEXTE_RESSOURCE(SJeuFeuille, "Feuille");
OV_TEXTE_RESSOURCE(SJeuTaupe, "Taupe");
OV_TEXTE_RESSOURCE(SJeuChocolat, "Chocolat");
OV_TEXTE_RESSOURCE(SJeuVelmo, "Velmo");
OV_TEXTE_RESSOURCE(SJeuFenetreBordeaux, "Bordeaux");
OV_TEXTE_RESSOURCE(SJeuFenetreVert, "Vert");
OV_TEXTE_RESSOURCE(SJeuFenetreBleu, "Bleu");
OV_TEXTE_RESSOURCE(SJeuFenetreTurquoise, "Turquoise");
OV_TEXTE_RESSOURCE(SJeuFenetreJaune, "Jaune");
OV_TEXTE_RESSOURCE(SJeuFenetreViolet, "Violet");

// The name counts as well: two sets with the same colours under different names are not equal.
bool operator==(const TJeuxCouleurs& a, const TJeuxCouleurs& b) {
  return a.CouleurClaire == b.CouleurClaire && a.CouleurMoyen == b.CouleurMoyen && a.CouleurFoncee == b.CouleurFoncee &&
         a.CouleurSombre == b.CouleurSombre && a.Nom == b.Nom;
}

namespace {

// Takes #RRGGBB values and stores them as TColor: 0xB9335F becomes 0x5F33B9.
TJeuxCouleurs Jeu(uint32_t claire, uint32_t moyen, uint32_t foncee, uint32_t sombre, const QString& nom) {
  return TJeuxCouleurs{CouleurRGB(claire), CouleurRGB(moyen), CouleurRGB(foncee), CouleurRGB(sombre), nom};
}

// The fallback for an unknown name or position among the ordinary sets, and the starting set of
// each slot.
TJeuxCouleurs Neutre() { return Jeu(0xE2E2E2, 0xD9DBDC, 0x6B6E77, 0x4B4B4B, u"NEUTRE"_qs); }

// A false return of the comparison is taken as a match, and the first match wins. On failure jeu
// is reset to an empty set, so the caller's earlier value is lost.
bool Trouver(const TOvJeuxCouleursArr& jeux, const QString& nom, TJeuxCouleurs& jeu) {
  for (const TJeuxCouleurs& j : jeux) {
    int32_t r = 0;
    if (!ComparerChainesSansCasse(j.Nom, nom, r)) {
      jeu = j;
      return true;
    }
  }
  jeu = TJeuxCouleurs();
  return false;
}

// The subscriber of the window-set event: gives the set to slot 1.
class TAbonneJeuCouleursFenetre : public TObjetInterfacable, public TJeuCouleursFenetreChangeEvent {
 public:
  explicit TAbonneJeuCouleursFenetre(TOvSkinData* slot1) : TObjetInterfacable(true), FSlot1(slot1) {}
  void JeuCouleursFenetreChange(const TJeuxCouleurs& jeuxCouleurs) override { FSlot1->SetJeuCouleurs(jeuxCouleurs); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<TJeuCouleursFenetreChangeEvent>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // Not owned: the slot's data must live as long as the subscription.
  TOvSkinData* FSlot1;
};

}  // namespace

// The manager's constructor picks sets by their position here, so inserting or moving an entry
// changes its choices. The list is rebuilt at each call, which loads the names again.
TOvJeuxCouleursArr JeuxCouleursPredefinis() {
  return {
      Jeu(0xC7C7C7, 0xB3B3B3, 0x737373, 0x555555, u"GRIS"_qs),
      Neutre(),
      Jeu(0xEDD5DB, 0xF8C2CD, 0xB9335F, 0x911C42, SJeuFramboise.Charger()),
      Jeu(0xF1D7D9, 0xFFB5B9, 0xC23B44, 0x972028, SJeuFraise.Charger()),
      Jeu(0xEED7CC, 0xFAB99D, 0xD05722, 0xAC4011, SJeuCitrouille.Charger()),
      Jeu(0xF1DBBD, 0xFFCA80, 0xE18400, 0xB96103, SJeuMandarine.Charger()),
      Jeu(0xEAD7E3, 0xE4C1D8, 0x9D447F, 0x6B174E, SJeuMure.Charger()),
      Jeu(0xE9DFEE, 0xDCC5F7, 0x8855A3, 0x6A3288, SJeuLavande.Charger()),
      Jeu(0xDCD9ED, 0xC8BAF6, 0x705CB1, 0x49358C, SJeuPrune.Charger()),
      Jeu(0xDAE5F2, 0xB5D6F9, 0x3273B5, 0x114B88, SJeuBleu.Charger()),
      Jeu(0xDAE5F2, 0xAAE0F0, 0x0281A6, 0x045F79, SJeuBleuOcean.Charger()),
      Jeu(0xD4E9E9, 0x9EDEDC, 0x158786, 0x096665, SJeuBleuCanard.Charger()),
      Jeu(0xD1E9DA, 0xA1E5C6, 0x0A9B6A, 0x057C54, SJeuEmeraude.Charger()),
      Jeu(0xDBE4C8, 0xCDE893, 0x699A00, 0x547A04, SJeuFeuille.Charger()),
      Jeu(0xE4DADD, 0xCCBEC2, 0x877379, 0x6F5960, SJeuTaupe.Charger()),
      Jeu(0xE2DCCD, 0xDECB95, 0x937A33, 0x7A6321, SJeuChocolat.Charger()),
      Jeu(0xD39F27, 0xB58E33, 0x7A5C0D, 0x7A5C0D, SJeuVelmo.Charger()),
  };
}

// Searches the full predefined list, including GRIS, NEUTRE and Velmo, which the manager's
// constructor leaves out of its own list.
TJeuxCouleurs JeuCouleursPredefini(const QString& nom) {
  TJeuxCouleurs jeu;
  return Trouver(JeuxCouleursPredefinis(), nom, jeu) ? jeu : Neutre();
}

// Positions matter here too: the constructor reorders by them, and position 2, Bleu, is the
// fallback of GetJeuCouleursFenetre.
TOvJeuxCouleursArr JeuxCouleursFenetrePredefinis() {
  return {
      Jeu(0xEDD5DB, 0xB9335F, 0x722241, 0x461627, SJeuFenetreBordeaux.Charger()),
      Jeu(0xCAEFE1, 0x008655, 0x005734, 0x003E25, SJeuFenetreVert.Charger()),
      Jeu(0xC7E7FC, 0x0E78D5, 0x004B7B, 0x003354, SJeuFenetreBleu.Charger()),
      Jeu(0xB4EBEC, 0x088488, 0x0B4E50, 0x062F32, SJeuFenetreTurquoise.Charger()),
      Jeu(0xFFD89C, 0xFF9900, 0x4D2E00, 0x291900, SJeuFenetreJaune.Charger()),
      Jeu(0xEBDBFF, 0x935EC7, 0x4A1B7F, 0x37135D, SJeuFenetreViolet.Charger()),
  };
}

// Orders sets by name alone; colours play no part.
int32_t TComparerJeuxCouleurs::Compare(const TJeuxCouleurs& a, const TJeuxCouleurs& b) const {
  int32_t r = 0;
  ComparerChaines(a.Nom, b.Nom, r);
  return r;
}

TOvSkinData::TOvSkinData() : JeuCouleurs(Neutre()), JeuCouleursInitial(Neutre()) {}

// The theme comes first, so a description that cannot be loaded raises before any set or slot
// exists. The slots must precede the sets given by key, and slot 1 must precede its subscriber,
// which keeps its address.
TGestionSkin::TGestionSkin(TGestionnaireInvocateursMultiples* gestionnaire)
    : TObjetInterfacable(true), FGestionnaire(gestionnaire) {
  const auto& themes = OptionsLibrairies().GestionThemesVCL;
  // With themeactif off nothing is activated, and ThemeActif falls back to a built-in description.
  if (themes.themeactif) {
    QString source;
    if (themes.chargementdepuisfichier)
      source = themes.fichier;
    else
      source = QString::fromUtf16(themes.ModeSombre ? kRessourceThemeSombre : kRessourceThemeClair);
    ActiverTheme(ChargerDescriptionTheme(source));
  }
  const TOvJeuxCouleursArr predefinis = JeuxCouleursPredefinis();
  // Framboise ... Chocolat in the order of their addition (Taupe before Feuille).
  for (int32_t i : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 13, 15})
    FJeuxCouleurs.push_back(predefinis[static_cast<size_t>(i)]);
  // Positions seen by callers follow the loaded names, so they can change with the language; the
  // stable sort keeps the order of addition between equal names.
  std::stable_sort(FJeuxCouleurs.begin(), FJeuxCouleurs.end(), TComparerJeuxCouleurs());
  const TOvJeuxCouleursArr fenetres = JeuxCouleursFenetrePredefinis();
  for (int32_t i : {0, 4, 2, 3, 1, 5}) FJeuxCouleursFenetre.push_back(fenetres[static_cast<size_t>(i)]);
  std::stable_sort(FJeuxCouleursFenetre.begin(), FJeuxCouleursFenetre.end(), TComparerJeuxCouleurs());
  PlacerSkinData(0, std::make_unique<TOvSkinData>());
  PlacerSkinData(1, std::make_unique<TOvSkinData>());
  // Slot 0 starts with Citrouille, position 4 of the predefined list, and slot 1 with the neutral
  // set.
  SetJeuCouleursDeCle(0, predefinis[4]);
  SetJeuCouleursDeCle(1, Neutre());
  // Without an event manager there is no subscription, and slot 1 changes just by direct calls.
  if (FGestionnaire) {
    FInvocateur = FGestionnaire->GetInvocateur<TJeuCouleursFenetreChangeEvent>();
    // The subscriber holds the bare address of slot 1's data: placing other data in that slot
    // later would leave it pointing to a destroyed object.
    FAbonne = static_cast<TJeuCouleursFenetreChangeEvent*>(Creer<TAbonneJeuCouleursFenetre>(FSkinDatas[1].get()));
    if (FInvocateur) FInvocateur->Abonner(FAbonne.get(), false);
  }
}

// Unsubscribing happens before the members are destroyed, so an event can no longer reach slot 1
// once its data is gone.
TGestionSkin::~TGestionSkin() {
  if (FInvocateur) FInvocateur->Desabonner(FAbonne.get());
}

// The slot must not be negative. Growing may leave empty places: with two slots, placing slot 3
// makes four entries and leaves slot 2 null, which GetSkinData refuses. Data already in the slot
// is destroyed, but growth does not move the data of other slots.
void TGestionSkin::PlacerSkinData(int32_t slot, std::unique_ptr<TOvSkinData> data) {
  data->JeuCouleurs = data->JeuCouleursInitial = Neutre();
  if (static_cast<int32_t>(FSkinDatas.size()) <= slot) FSkinDatas.resize(static_cast<size_t>(slot) + 1);
  FSkinDatas[static_cast<size_t>(slot)] = std::move(data);
}

bool TGestionSkin::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionSkin>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

// Raises for a slot that is out of range or empty, so callers get a non-null pointer. The manager
// keeps ownership.
TOvSkinData* TGestionSkin::GetSkinData(int32_t slot) {
  if (slot < 0 || slot >= static_cast<int32_t>(FSkinDatas.size()) || !FSkinDatas[static_cast<size_t>(slot)])
    throw EArgumentOutOfRangeException(SEmplacementSkinHorsLimites);
  return FSkinDatas[static_cast<size_t>(slot)].get();
}

// A null component raises the same exception as one without ISkinnable, since the cast gives null
// for both. This test comes before that of the slot.
void TGestionSkin::AppliquerSkin(QObject* composant, int32_t slot) {
  auto* skinnable = dynamic_cast<ISkinnable*>(composant);
  if (!skinnable) throw EIntfCastError(SComposantNonSkinnable);
  skinnable->SetOvSkinData(GetSkinData(slot));
}

// Answers the set the slot uses now. For slot 1 it can differ from GetJeuCouleursDeCle(1), because
// the window event changes the slot's data without touching the sets kept by key.
TJeuxCouleurs TGestionSkin::GetJeuCouleursSkinData(int32_t slot) { return GetSkinData(slot)->JeuCouleurs; }

TJeuxCouleurs TGestionSkin::GetJeuCouleursDeCle(int32_t cle) {
  const auto trouve = FJeuxParCle.find(cle);
  if (trouve == FJeuxParCle.end()) throw EListError(SJeuCouleursCleAbsente, {cle});
  return trouve->second;
}

// A key is also a slot number. The slot is looked up first, so an invalid key raises before
// anything is recorded under it.
void TGestionSkin::SetJeuCouleursDeCle(int32_t cle, const TJeuxCouleurs& jeu) {
  TOvSkinData* data = GetSkinData(cle);
  FJeuxParCle[cle] = jeu;
  data->SetJeuCouleurs(jeu);
}

// A position out of range gives an empty name, whereas GetJeuCouleurs gives the neutral set for
// it.
QString TGestionSkin::NomJeuCouleurs(int32_t position) {
  return position >= 0 && position < NombreJeuxCouleurs() ? FJeuxCouleurs[static_cast<size_t>(position)].Nom
                                                          : QString();
}

bool TGestionSkin::TrouverJeuCouleurs(const QString& nom, TJeuxCouleurs& jeu) {
  return Trouver(FJeuxCouleurs, nom, jeu);
}

TJeuxCouleurs TGestionSkin::GetJeuCouleurs(int32_t position) {
  return position >= 0 && position < NombreJeuxCouleurs() ? FJeuxCouleurs[static_cast<size_t>(position)] : Neutre();
}

QString TGestionSkin::NomJeuCouleursFenetre(int32_t position) {
  return position >= 0 && position < NombreJeuxCouleursFenetre()
             ? FJeuxCouleursFenetre[static_cast<size_t>(position)].Nom
             : QString();
}

bool TGestionSkin::TrouverJeuCouleursFenetre(const QString& nom, TJeuxCouleurs& jeu) {
  return Trouver(FJeuxCouleursFenetre, nom, jeu);
}

TJeuxCouleurs TGestionSkin::GetJeuCouleursFenetre(int32_t position) {
  if (position >= 0 && position < NombreJeuxCouleursFenetre())
    return FJeuxCouleursFenetre[static_cast<size_t>(position)];
  // Position 2 of the unsorted predefined list, Bleu, not position 2 of the manager's sorted list.
  return JeuxCouleursFenetrePredefinis()[2];
}

}  // namespace orvane
