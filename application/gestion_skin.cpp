/*
 * Holds the colour sets and hands out skin data by slot. Two tables of predefined sets feed the
 * constructor, which copies them into the sorted lists that positions index, then fills slots 0
 * and 1. After that a set reaches a slot through SetJeuCouleursDeCle, which writes both the key
 * map and the slot's data. Containers receive a pointer to that data, so one that keeps it reads
 * later changes without a new AppliquerSkin. A position out of range gets a fallback value, while
 * an unknown key raises.
 */
#include "application/gestion_skin.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/textes_ressources.h"

#include <algorithm>

namespace orvane {

OV_TEXTE_RESSOURCE(SJeuCouleursCleAbsente, "Aucun jeu de couleurs sous la clé %d");

namespace {

const TJeuxCouleurs kGris{0xC7C7C7, 0xB3B3B3, 0x737373, 0x555555, u"GRIS"_qs};
const TJeuxCouleurs kNeutre{0xE2E2E2, 0xD9DBDC, 0x6B6E77, 0x4B4B4B, u"NEUTRE"_qs};

// The named sets of the selectable list, in the order the manager adds them.
const char16_t* const kNomsSelectionnables[] = {u"Framboise", u"Fraise",     u"Citrouille",  u"Mandarine",
                                                u"Mûre",      u"Lavande",    u"Prune",       u"Bleu",
                                                u"Bleu océan", u"Bleu canard", u"Emeraude", u"Taupe",
                                                u"Feuille",   u"Chocolat"};

// Locale collation keeps accented names in reading order; by code units "Mûre" would sort after
// "Mz". Positions can therefore differ from one locale to another, and the name is the steadier
// handle on a set.
bool AvantParNom(const TJeuxCouleurs& a, const TJeuxCouleurs& b) {
  return QString::localeAwareCompare(a.Nom, b.Nom) < 0;
}

// The first match wins, and both sides are lower-cased, so "BLEU" finds "Bleu". On a miss jeu is
// overwritten with an empty set: a default placed in it beforehand is lost, and callers must test
// the result.
bool Trouver(const std::vector<TJeuxCouleurs>& jeux, const QString& nom, TJeuxCouleurs& jeu) {
  for (const TJeuxCouleurs& j : jeux)
    if (QString::localeAwareCompare(j.Nom.toLower(), nom.toLower()) == 0) {
      jeu = j;
      return true;
    }
  jeu = TJeuxCouleurs();
  return false;
}

}  // namespace

// Built at the first call and constant afterwards, so the returned reference stays valid. An entry
// added here becomes selectable only once its name is also in kNomsSelectionnables; GRIS, NEUTRE
// and the last entry are not listed there.
const std::vector<TJeuxCouleurs>& JeuxCouleursPredefinis() {
  static const std::vector<TJeuxCouleurs> jeux = {
      kGris,
      kNeutre,
      {0xEDD5DB, 0xF8C2CD, 0xB9335F, 0x911C42, u"Framboise"_qs},
      {0xF1D7D9, 0xFFB5B9, 0xC23B44, 0x972028, u"Fraise"_qs},
      {0xEED7CC, 0xFAB99D, 0xD05722, 0xAC4011, u"Citrouille"_qs},
      {0xF1DBBD, 0xFFCA80, 0xE18400, 0xB96103, u"Mandarine"_qs},
      {0xEAD7E3, 0xE4C1D8, 0x9D447F, 0x6B174E, u"Mûre"_qs},
      {0xE9DFEE, 0xDCC5F7, 0x8855A3, 0x6A3288, u"Lavande"_qs},
      {0xDCD9ED, 0xC8BAF6, 0x705CB1, 0x49358C, u"Prune"_qs},
      {0xDAE5F2, 0xB5D6F9, 0x3273B5, 0x114B88, u"Bleu"_qs},
      {0xDAE5F2, 0xAAE0F0, 0x0281A6, 0x045F79, u"Bleu océan"_qs},
      {0xD4E9E9, 0x9EDEDC, 0x158786, 0x096665, u"Bleu canard"_qs},
      {0xD1E9DA, 0xA1E5C6, 0x0A9B6A, 0x057C54, u"Emeraude"_qs},
      {0xDBE4C8, 0xCDE893, 0x699A00, 0x547A04, u"Feuille"_qs},
      {0xE4DADD, 0xCCBEC2, 0x877379, 0x6F5960, u"Taupe"_qs},
      {0xE2DCCD, 0xDECB95, 0x937A33, 0x7A6321, u"Chocolat"_qs},
      {0xD39F27, 0xB58E33, 0x7A5C0D, 0x7A5C0D, u"Velmo"_qs},
  };
  return jeux;
}

TJeuxCouleurs JeuCouleursPredefini(const QString& nom) {
  TJeuxCouleurs jeu;
  return Trouver(JeuxCouleursPredefinis(), nom, jeu) ? jeu : kNeutre;
}

const std::vector<TJeuxCouleurs>& JeuxCouleursFenetrePredefinis() {
  static const std::vector<TJeuxCouleurs> jeux = {
      {0xEDD5DB, 0xB9335F, 0x722241, 0x461627, u"Bordeaux"_qs},
      {0xCAEFE1, 0x008655, 0x005734, 0x003E25, u"Vert"_qs},
      {0xC7E7FC, 0x0E78D5, 0x004B7B, 0x003354, u"Bleu"_qs},
      {0xB4EBEC, 0x088488, 0x0B4E50, 0x062F32, u"Turquoise"_qs},
      {0xFFD89C, 0xFF9900, 0x4D2E00, 0x291900, u"Jaune"_qs},
      {0xEBDBFF, 0x935EC7, 0x4A1B7F, 0x37135D, u"Violet"_qs},
  };
  return jeux;
}

TGestionSkin::TGestionSkin(TGestionnaireInvocateursMultiples* gestionnaire)
    : TObjetInterfacable(true), FGestionnaire(gestionnaire) {
  // A listed name without a predefined set would add NEUTRE to the list instead of failing, so
  // both tables must spell the names alike.
  for (const char16_t* nom : kNomsSelectionnables) FJeuxCouleurs.push_back(JeuCouleursPredefini(QString::fromUtf16(nom)));
  std::stable_sort(FJeuxCouleurs.begin(), FJeuxCouleurs.end(), AvantParNom);
  FJeuxCouleursFenetre = JeuxCouleursFenetrePredefinis();
  std::stable_sort(FJeuxCouleursFenetre.begin(), FJeuxCouleursFenetre.end(), AvantParNom);
  for (int32_t slot = 0; slot < 2; ++slot) {
    auto data = std::make_unique<TOvSkinData>();
    data->JeuCouleurs = data->JeuCouleursInitial = kNeutre;
    FSkinDatas.push_back(std::move(data));
  }
  // These calls go through the setter so that keys 0 and 1 also enter the key map; with the slots
  // filled directly, GetJeuCouleursDeCle(0) would raise.
  SetJeuCouleursDeCle(0, JeuCouleursPredefini(u"Citrouille"_qs));
  SetJeuCouleursDeCle(1, kNeutre);
}

TGestionSkin::~TGestionSkin() = default;

bool TGestionSkin::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionSkin>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TOvSkinData* TGestionSkin::GetSkinData(int32_t slot) {
  if (slot < 0 || slot >= static_cast<int32_t>(FSkinDatas.size())) return nullptr;
  return FSkinDatas[slot].get();
}

void TGestionSkin::AppliquerSkin(ISkinnable* composant, int32_t slot) {
  // A slot out of range hands null to the container, so SetOvSkinData has to cope with null.
  if (composant) composant->SetOvSkinData(GetSkinData(slot));
}

TJeuxCouleurs TGestionSkin::GetJeuCouleursSkinData(int32_t slot) {
  const TOvSkinData* data = GetSkinData(slot);
  return data ? data->JeuCouleurs : TJeuxCouleurs();
}

TJeuxCouleurs TGestionSkin::GetJeuCouleursDeCle(int32_t cle) {
  // Searches the keys, not the slots: a slot created only to fill a gap has skin data but no key,
  // and raises here.
  const auto trouve = FJeuxParCle.find(cle);
  if (trouve == FJeuxParCle.end()) throw EListError(SJeuCouleursCleAbsente, {cle});
  return trouve->second;
}

void TGestionSkin::SetJeuCouleursDeCle(int32_t cle, const TJeuxCouleurs& jeu) {
  FJeuxParCle[cle] = jeu;
  // A negative key is kept in the map alone, since it cannot index a slot.
  if (cle < 0) return;
  // Slots stay contiguous: key 4 with two slots present creates 2, 3 and 4, and 2 and 3 keep
  // NEUTRE. The vector may move its elements as it grows, but each TOvSkinData is allocated
  // separately, so pointers already handed out remain valid.
  while (static_cast<int32_t>(FSkinDatas.size()) <= cle) {
    auto data = std::make_unique<TOvSkinData>();
    data->JeuCouleurs = data->JeuCouleursInitial = kNeutre;
    FSkinDatas.push_back(std::move(data));
  }
  // Only the current set changes; JeuCouleursInitial keeps the NEUTRE given when the slot was
  // created.
  FSkinDatas[cle]->SetJeuCouleurs(jeu);
}

QString TGestionSkin::NomJeuCouleurs(int32_t position) {
  return position >= 0 && position < NombreJeuxCouleurs() ? FJeuxCouleurs[position].Nom : QString();
}

bool TGestionSkin::TrouverJeuCouleurs(const QString& nom, TJeuxCouleurs& jeu) {
  return Trouver(FJeuxCouleurs, nom, jeu);
}

TJeuxCouleurs TGestionSkin::GetJeuCouleurs(int32_t position) {
  return position >= 0 && position < NombreJeuxCouleurs() ? FJeuxCouleurs[position] : kNeutre;
}

QString TGestionSkin::NomJeuCouleursFenetre(int32_t position) {
  return position >= 0 && position < NombreJeuxCouleursFenetre() ? FJeuxCouleursFenetre[position].Nom : QString();
}

bool TGestionSkin::TrouverJeuCouleursFenetre(const QString& nom, TJeuxCouleurs& jeu) {
  return Trouver(FJeuxCouleursFenetre, nom, jeu);
}

TJeuxCouleurs TGestionSkin::GetJeuCouleursFenetre(int32_t position) {
  if (position >= 0 && position < NombreJeuxCouleursFenetre()) return FJeuxCouleursFenetre[position];
  // The window table has its own "Bleu", with other shades than the set of that name in the main
  // table, so JeuCouleursPredefini cannot serve here.
  TJeuxCouleurs bleu;
  Trouver(JeuxCouleursFenetrePredefinis(), u"Bleu"_qs, bleu);
  return bleu;
}

}  // namespace orvane
