/*
 * Turns what the user types into address blocks, in one of two modes: an address with a mask, or a
 * range between two addresses. In the first mode the entered address determines which masks are
 * offered, and the chosen one gives a single block. In the second each accepted bound recomputes
 * the blocks covering the range. Resultat reads the fields of the current mode, and the indication
 * text is built from it, so those fields must be updated before the text.
 */
#include "pages/publication/modele_ajoute_plage_ip.h"

#include "application/messages/message_simple.h"
#include "foundation/base/format.h"
#include "pages/publication/modele_parametre_securite_client_serveur.h"

#include <bit>

namespace orvane {

namespace {

// The dotted IPv4 mask of a length.
QString MasqueIPv4(int32_t longueur) {
  // Length 0 is handled apart because shifting a 32-bit value by 32 is undefined in C++. Length 24
  // shifts by 8, giving 0xFFFFFF00, or 255.255.255.0.
  const uint32_t masque = longueur <= 0 ? 0u : 0xFFFFFFFFu << (32 - longueur);
  return u"%1.%2.%3.%4"_qs.arg(masque >> 24).arg((masque >> 16) & 0xFF).arg((masque >> 8) & 0xFF).arg(masque & 0xFF);
}

const TexteRessource* NoteMasque(int32_t longueur) {
  switch (longueur) {
    case 32: return &SCetteAdresseSeulement;
    case 24: return &SAdresseClasseC;
    case 16: return &SAdresseClasseB;
    case 8: return &SAdresseClasseA;
    case 0: return &SToutesLesAdresses;
    default: return nullptr;
  }
}

// The index of the lowest set bit (bit 0: the address's last bit); -1 when none.
int32_t PlusBasBitPositionne(const TypeAdresseIP& adresse) {
  int32_t rang = 0;
  for (auto mot = adresse.Addr.rbegin(); mot != adresse.Addr.rend(); ++mot, rang += 32)
    if (*mot != 0) return rang + std::countr_zero(*mot);
  return -1;
}

bool EstAdresseSaisie(const QString& texte) {
  return texte.size() <= kLongueurMaxAdresseIP && TypeAdresseIP::EstValide(texte);
}

void AdresseInvalide() { AfficherInformation(SAdresseInvalide.Charger(), QString()); }

}  // namespace

QString TexteAdresseSansPrefixe(const TypeAdresseIP& adresse) {
  QString texte;
  QString prefixe;
  adresse.GetAdressePrefixe(texte, prefixe);
  return texte;
}

void TModeleAjoutePlageIP::Initialiser(const TypeAdresseIP& adresseParam) {
  // An empty block leaves the model as it was, with no mask list loaded.
  if (adresseParam.EstVide()) return;
  const TypeAdresseIP premier = adresseParam.Premier(-1);
  QString adresse;
  QString prefixe;
  premier.GetAdressePrefixe(adresse, prefixe);
  FAdresseBloc = adresse;
  ChargerMasques(adresse, prefixe);
  // The range fields are filled from the same block, so a switch to range mode starts from the
  // addresses already shown.
  FDebutPlage = adresse;
  FFinPlage = TexteAdresseSansPrefixe(adresseParam.Dernier(-1));
}

bool TModeleAjoutePlageIP::SaisirAdresseBloc(const QString& texte) {
  // The text is checked before any field is written, so a refused entry keeps the previous address
  // and masks.
  if (!EstAdresseSaisie(texte)) {
    AdresseInvalide();
    return false;
  }
  QString adresse;
  QString prefixe;
  TypeAdresseIP::FromString(texte).GetAdressePrefixe(adresse, prefixe);
  FAdresseBloc = adresse;
  ChargerMasques(adresse, prefixe);
  return true;
}

QStringList TModeleAjoutePlageIP::ElementsMasques(const TypeAdresseIP& adresse) {
  const bool ipv4 = adresse.GenreIP() != TypeAdresseIP::GenreIPv6;
  const int32_t longueurFamille = ipv4 ? 32 : 128;
  const int32_t bit = PlusBasBitPositionne(adresse);
  const int32_t plusCourte = bit < 0 ? 0 : longueurFamille - bit;
  QStringList elements;
  for (int32_t n = longueurFamille; n >= plusCourte; --n) {
    QString element = u"/"_qs + QString::number(n);
    if (ipv4) {
      element += u";"_qs + MasqueIPv4(n);
      if (const TexteRessource* note = NoteMasque(n)) element += u";"_qs + note->Charger();
    }
    elements << element;
  }
  return elements;
}

QString TModeleAjoutePlageIP::LongueurElement(const QString& element) {
  // The first part of an element is the slash and the length, so dropping one character turns
  // "/24" into "24".
  return PartiesElement(element).constFirst().mid(1);
}

void TModeleAjoutePlageIP::ChargerMasques(const QString& adresseParam, const QString& prefixe) {
  FMasquesActifs = true;
  FValiderActif = true;
  FIndicationVisible = true;
  const TypeAdresseIP adresse = TypeAdresseIP::FromString(adresseParam);
  FLongueurFamille = adresse.GenreIP() == TypeAdresseIP::GenreIPv6 ? 128 : 32;
  FMasques = ElementsMasques(adresse);
  FIndexMasque = 0;
  for (int32_t i = 0; i < FMasques.size(); ++i)
    if (PartiesElement(FMasques[i]).constFirst() == prefixe) FIndexMasque = i;
  AfficherIndication();
}

void TModeleAjoutePlageIP::ChoisirMasque(int32_t index) {
  // An index outside the list, such as -1 for no selection, keeps the current mask.
  if (index < 0 || index >= FMasques.size()) return;
  FIndexMasque = index;
  AfficherIndication();
}

void TModeleAjoutePlageIP::AfficherIndication() {
  const TypeTableauAdressesIP resultat = Resultat();
  if (resultat.empty()) {
    FIndication.clear();
    return;
  }
  // Only the first block is described, which is the whole result in mask mode.
  const QString premier = TexteAdresseSansPrefixe(resultat.front().Premier(-1));
  const QString dernier = TexteAdresseSansPrefixe(resultat.front().Dernier(-1));
  FIndication = premier == dernier ? Format(SIndicationAdresseAutorisee, {premier})
                                   : Format(SIndicationAdressesAutorisees, {premier, dernier});
}

QString TModeleAjoutePlageIP::RefusAdresse(const QString& texte, bool finPlage) const {
  if (!EstAdresseSaisie(texte)) return SAdresseInvalide.Charger();
  // A range joins two addresses of one family.
  const TypeAdresseIP debut = TypeAdresseIP::FromString(FDebutPlage);
  // The family is compared only for the end bound, and only once a start exists. A new start needs
  // no such check because SaisirDebutPlage replaces the end as well.
  if (finPlage && !debut.EstVide() && debut.GenreIP() != TypeAdresseIP::FromString(texte).GenreIP())
    return SAdresseInvalide.Charger();
  return QString();
}

bool TModeleAjoutePlageIP::LireAdressePlage(const QString& texte, bool finPlage, TypeAdresseIP& adresse) const {
  if (!RefusAdresse(texte, finPlage).isEmpty()) {
    AdresseInvalide();
    return false;
  }
  adresse = TypeAdresseIP::FromString(texte);
  // A prefix typed with a bound is dropped, since the range is defined by the two addresses alone.
  adresse.Prefixe = 0;
  return true;
}

bool TModeleAjoutePlageIP::SaisirDebutPlage(const QString& texte) {
  TypeAdresseIP debut;
  if (!LireAdressePlage(texte, false, debut)) return false;
  bool bouclee = false;
  FDebutPlage = debut.EnChaine();
  FFinPlage = debut.Incre(bouclee).EnChaine();
  CalculerBlocsPlage();
  return true;
}

bool TModeleAjoutePlageIP::SaisirFinPlage(const QString& texte) {
  TypeAdresseIP fin;
  if (!LireAdressePlage(texte, true, fin)) return false;
  const TypeAdresseIP debut = TypeAdresseIP::FromString(FDebutPlage);
  if (fin < debut) {
    FFinPlage = FDebutPlage;
    FDebutPlage = fin.EnChaine();
  } else {
    FFinPlage = fin.EnChaine();
  }
  CalculerBlocsPlage();
  return true;
}

void TModeleAjoutePlageIP::CalculerBlocsPlage() {
  FBlocsPlage.clear();
  const TypeAdresseIP debut = TypeAdresseIP::FromString(FDebutPlage);
  if (!debut.EstVide()) {
    const TypeAdresseIP fin = TypeAdresseIP::FromString(FFinPlage);
    if (fin.GenreIP() == debut.GenreIP())
      for (const TypeAdresseIP& bloc : TypeAdresseIP::ConvertirInterval(debut, fin))
        FBlocsPlage << bloc.Premier(-1).EnChaine();
  }
  // With no block the flags keep their values, so validation stays off when ChangerMode has just
  // cleared it.
  if (FBlocsPlage.isEmpty()) return;
  FBlocsPlageVisibles = true;
  FValiderActif = true;
  FFinPlageActive = true;
}

void TModeleAjoutePlageIP::ChangerMode(TypeModePlageIP mode) {
  // Validation is turned off first and comes back only if the new mode has something to validate,
  // through CalculerBlocsPlage or ChargerMasques.
  FValiderActif = false;
  FMode = mode;
  if (mode == mpiPlage) {
    CalculerBlocsPlage();
  } else if (!FAdresseBloc.isEmpty() && FIndexMasque >= 0) {
    // The masks are rebuilt with the current one passed as the prefix, so the user's choice
    // survives the switch. FMode is already set at this point because the indication depends on
    // it.
    ChargerMasques(FAdresseBloc, PartiesElement(FMasques[FIndexMasque]).constFirst());
  }
}

TypeTableauAdressesIP TModeleAjoutePlageIP::Resultat() const {
  TypeTableauAdressesIP resultat;
  if (FMode == mpiPlage) {
    for (const QString& ligne : FBlocsPlage) resultat.push_back(TypeAdresseIP::FromString(ligne));
  } else if (!FAdresseBloc.isEmpty() && FIndexMasque >= 0) {
    resultat.push_back(TypeAdresseIP::FromString(FAdresseBloc + PartiesElement(FMasques[FIndexMasque]).constFirst()));
  }
  return resultat;
}

}  // namespace orvane
