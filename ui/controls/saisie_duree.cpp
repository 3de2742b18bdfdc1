/*
 * Turns typed text into a duration in days, and a duration back into text, for an edit box opened
 * over a rectangle of a widget. The options choose the notation: hours and minutes, decimal hours,
 * or a count of sequences. SaisieDureeEnPlace gathers limits and options in a TChampsSaisieDuree,
 * which supplies the first text and the refusal messages, and runs the editor with a check built
 * on ValiderSaisie. The time-of-day entry points are thin layers over it with the range of one
 * day. Results come back through reference parameters, with a bool telling whether the entry was
 * validated.
 */
#include "ui/controls/saisie_duree.h"

#include "application/messages/message_simple.h"
#include "foundation/base/format.h"
#include "foundation/values/custom_time.h"
#include "ui/controls/controles_skin.h"

#include <QLocale>

#include <cmath>

namespace orvane {

namespace {

// Only these four characters count as blank; a no-break space, for one, does not.
bool EstBlanc(QChar c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }

// Accepts ASCII digits only: QChar::isDigit would also take the digits of other scripts, which the
// subtraction of '0' in LireNombre cannot convert.
bool EstChiffreSaisieDuree(QChar c) { return c >= u'0' && c <= u'9'; }

// Reads a run of digits from i; false when it passes the limit.
bool LireNombre(const QString& texte, qsizetype& i, int64_t& nombre) {
  // The limit is tested after each digit, so a long run stops as soon as it passes it instead of
  // growing further. On success i is just past the last digit, and no digit at all gives 0.
  nombre = 0;
  while (i < texte.size() && EstChiffreSaisieDuree(texte.at(i))) {
    nombre = nombre * 10 + (texte.at(i).unicode() - u'0');
    if (nombre > TSaisieHoraire::kLimiteNombre) return false;
    ++i;
  }
  return true;
}

// The number written from debut to the end, its decimal separator at
// separateur (or none, -1); nothing but blanks may follow it.
bool LireDecimal(const QString& texte, qsizetype debut, qsizetype separateur, double& nombre) {
  QString ecrit = texte.mid(debut);
  // The text is read with the C locale whatever the user's one, so the separator becomes a point:
  // "7,5" is read as 7.5. Refusing group separators keeps a second comma from being skipped in
  // silence.
  if (separateur >= 0) ecrit[separateur - debut] = u'.';
  bool ok = false;
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  nombre = c.toDouble(ecrit, &ok);
  return ok && std::isfinite(nombre);
}

// An information box with OK, no title, waited for.
void AfficherMessageDuree(const QString& message) {
  MessageSimple(true, message, QString(), tmsInformation, kBoutonMessageOk, nullptr, false, true, kModaliteImmediate,
                0);
}

}  // namespace

TSaisieHoraire::TypeErreurSaisieHoraire TSaisieHoraire::ValiderSaisie(const QString& texte,
                                                                      TypeOptionsSaisieDuree options,
                                                                      TypeDuree dureeMin, TypeDuree dureeMax,
                                                                      TypeDuree dureeSequence, TypeDuree& duree) {
  // Stays 0 when the format is refused. A value read in full but outside the limits is left in
  // duree along with the error.
  duree = 0;
  qsizetype i = 0;
  while (i < texte.size() && EstBlanc(texte.at(i))) ++i;
  if (i >= texte.size()) return esFormatInvalide;
  bool negatif = false;
  if (texte.at(i) == u'+' || texte.at(i) == u'-') {
    negatif = texte.at(i) == u'-';
    ++i;
    while (i < texte.size() && EstBlanc(texte.at(i))) ++i;
    if (i >= texte.size()) return esFormatInvalide;
  }
  // A digit must come first, even for decimals: "0,5" is accepted and ",5" is not.
  if (!EstChiffreSaisieDuree(texte.at(i))) return esFormatInvalide;
  const qsizetype debut = i;
  // Noted now because the number itself loses its leading zero, which decides below how digits
  // without a separator are split.
  const bool commenceParZero = texte.at(i) == u'0';
  int64_t heures = 0;
  // In the decimal notations this pass bounds the whole part and finds the separator; LireDecimal
  // then reads the number again from debut.
  if (!LireNombre(texte, i, heures)) return esDureeHorsLimite;
  if (AvecOption(options, SD_EnCentieme) || AvecOption(options, SD_EnSequence)) {
    qsizetype separateur = -1;
    if (i < texte.size()) {
      const QChar c = texte.at(i);
      if (c == u',' || c == u'.' || QString(c) == QLocale().decimalPoint()) separateur = i;
    }
    double nombre = 0;
    if (!LireDecimal(texte, debut, separateur, nombre)) return esFormatInvalide;
    // Decimal hours win when both options are set: 7.5 gives 7.5 / 24 = 0.3125 day. Otherwise the
    // number multiplies the length of a sequence: 2 sequences of 0.25 day make 0.5.
    duree = AvecOption(options, SD_EnCentieme) ? nombre / 24 : nombre * dureeSequence;
  } else {
    while (i < texte.size() && !EstChiffreSaisieDuree(texte.at(i))) ++i;
    int64_t minutes = 0;
    if (i >= texte.size()) {
      const int64_t maxHeures = DureeEnNombreDUnites(dureeMax, 24);
      // Digits without a separator are split into hours and minutes when they start with a zero,
      // or when they reach the maximum in hours and have at least three digits. "0730" gives 730,
      // then 7 h 30; with a maximum of 24 hours "730" gives the same, while with one of 1000 hours
      // it stays 730 hours.
      if (commenceParZero || (heures >= maxHeures && heures >= 100)) {
        minutes = heures % 100;
        heures /= 100;
      }
    } else {
      if (!LireNombre(texte, i, minutes)) return esDureeHorsLimite;
      while (i < texte.size() && !EstChiffreSaisieDuree(texte.at(i))) ++i;
      // Any run of other characters separates hours from minutes, and one may also end the text:
      // "7h30", "7:30" and "7 30 min" are equal, and "7h" is 7 hours. A third number, as in
      // "7:30:15", is refused.
      if (i < texte.size()) return esFormatInvalide;
    }
    if (minutes >= 60) return esFormatInvalide;
    // Minutes of the day over 1440: 7 h 30 is 450 / 1440 = 0.3125.
    duree = static_cast<TypeDuree>(heures * 60 + minutes) / 1440.0;
  }
  if (negatif) duree = -duree;
  if (!std::isfinite(duree)) return esDureeHorsLimite;
  // The minimum is accepted and the maximum is not: with limits 0 and 1, 0:00 passes and 24:00 is
  // refused.
  if (duree >= dureeMax || duree < dureeMin) return esDureeHorsLimite;
  return esAucune;
}

TChampsSaisieDuree::TChampsSaisieDuree(TypeDuree dureeMin, TypeDuree dureeMax, TypeDuree dureeSequence,
                                       TypeOptionsSaisieDuree options)
    : FEstHeure(AvecOption(options, SD_TraitementHeure)),
      FVideAutorise(AvecOption(options, SD_AutoriserValeurVide) || AvecOption(options, SD_AutoriserValeurIndefinie)),
      FDureeMax(dureeMax),
      FDureeMin(dureeMin),
      FDureeSequence(dureeSequence),
      FOptions(options) {}

QString TChampsSaisieDuree::TexteInitial(TypeDuree duree) const {
  if (AvecOption(FOptions, SD_AutoriserValeurIndefinie) && EstDureeIndefinie(duree)) return {};
  // NaN compares false with everything and has no integer value, so it is replaced before the
  // conversions below.
  if (std::isnan(duree)) duree = 0;
  // A sequence under one minute falls through to the other notations, which also keeps a zero
  // length out of the division. With a sequence of 0.25 day, 0.5 day is shown as 2.00, written
  // with the user's decimal separator, which ValiderSaisie reads back.
  if (AvecOption(FOptions, SD_EnSequence) && DureeEnNombreDUnites(FDureeSequence, 1440) >= 1) {
    QString texte = QString::number(duree / FDureeSequence, 'f', 2);
    return texte.replace(u'.', QLocale().decimalPoint());
  }
  const auto minutes = static_cast<int32_t>(DureeEnNombreDUnites(duree, 1440));
  if (AvecOption(FOptions, SD_EnCentieme))
    return TCustomTime::HeureEnChaine(TCustomTime::MinuteToCentihour(minutes), true, true, QString());
  if (FEstHeure) return TCustomTime::FormatHeure(duree);
  return TCustomTime::MinuteToString(minutes, false);
}

TypeProcKeyOverride TChampsSaisieDuree::Filtre() const {
  if (!AvecOption(FOptions, SD_EnCentieme) || !AvecOption(FOptions, SD_EnSequence)) return {};
  return [](QChar& c) {
    const bool admis = c.isNull() || (c >= u'0' && c <= u'9') || c == u'\b' || c == QChar(3) || c == QChar(22) ||
                       c == QChar(24) || c == u'.' || c == u',' || c == u'-' || c == u'+' ||
                       QString(c) == QLocale().decimalPoint();
    if (!admis) c = QChar();
  };
}

QString TChampsSaisieDuree::MessageErreur(TSaisieHoraire::TypeErreurSaisieHoraire erreur) const {
  switch (erreur) {
    // An empty message stands for a valid entry; AfficherErreurSaisieDuree shows nothing for it.
    case TSaisieHoraire::esAucune: return {};
    case TSaisieHoraire::esFormatInvalide: return SFormatSaisieDureeInvalide.Charger();
    case TSaisieHoraire::esDureeHorsLimite: break;
  }
  // Writes a limit in the notation the user types in: with sequences of 0.25 day, a limit of 2
  // days appears as 8.00. A zero sequence gives 0 instead of a division by zero.
  const auto borne = [this](TypeDuree duree) {
    if (AvecOption(FOptions, SD_EnSequence)) {
      const double pas = FDureeSequence != 0 ? duree / FDureeSequence : 0;
      return QLocale().toString(pas, 'f', 2);
    }
    const auto minutes = static_cast<int32_t>(DureeEnNombreDUnites(duree, 1440));
    if (AvecOption(FOptions, SD_EnCentieme))
      return TCustomTime::CentihourToString(TCustomTime::MinuteToCentihour(minutes), false);
    return TCustomTime::MinuteToString(minutes, false);
  };
  return Format(FEstHeure ? SHeureHorsLimite : SDureeHorsLimite, {borne(FDureeMin), borne(FDureeMax)});
}

TSaisieHoraire::TypeErreurSaisieHoraire ValiderSaisieDuree(const TChampsSaisieDuree& champ, const QString& texte,
                                                           TypeDuree& duree) {
  // Only a text with no character at all counts as empty; blanks go on to ValiderSaisie, which
  // refuses them. duree is left untouched here, so the caller decides what an empty entry means.
  if (texte.isEmpty() && champ.FVideAutorise) return TSaisieHoraire::esAucune;
  return TSaisieHoraire::ValiderSaisie(texte, champ.FOptions, champ.FDureeMin, champ.FDureeMax, champ.FDureeSequence,
                                       duree);
}

void AfficherErreurSaisieDuree(const TChampsSaisieDuree& champ, TSaisieHoraire::TypeErreurSaisieHoraire erreur) {
  const QString message = champ.MessageErreur(erreur);
  if (!message.isEmpty()) AfficherMessageDuree(message);
}

bool SaisieDureeEnPlace(QWidget* parent, const QRect& rectangle, TypeDuree dureeMin, TypeDuree dureeMax,
                        TypeDuree dureeSequence, TypeToucheDeValidation& touche, TypeDuree& duree,
                        TypeOptionsSaisieDuree options) {
  touche = tvAucune;
  // Leaves before anything is opened: duree keeps its value and touche is already tvAucune.
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false) || !parent) return false;
  constexpr TypeDuree kLimiteJours = 20000;
  // Narrows the caller's limits to 20000 days either way, infinite ones included. That is 28 800
  // 000 minutes, well within the int32_t used to write the limits in messages.
  TChampsSaisieDuree champ(std::max(dureeMin, -kLimiteJours), std::min(dureeMax, kLimiteJours), dureeSequence, options);
  TypeParametresSaisieEnPlace parametres;
  parametres.MaxLength = 12;
  parametres.AutoSelect = true;
  parametres.AligneADroite = !champ.FEstHeure;
  parametres.Validateur = &ValidationParRetourOuTabulation;
  parametres.Filtre = champ.Filtre();
  // Holds champ by reference, so the callback must not be used after this function returns.
  parametres.Controle = [&champ](const QString& texte) {
    TypeDuree lue = 0;
    return champ.MessageErreur(ValiderSaisieDuree(champ, texte, lue));
  };
  parametres.AfficherRefus = &AfficherMessageDuree;
  QString texte = champ.TexteInitial(duree);
  const bool valide = SaisieTexteEnPlace(parent, rectangle, parametres, touche, texte);
  champ.Touche = touche;
  const TypeDuree videOuAbandon = AvecOption(options, SD_AutoriserValeurIndefinie) ? kDureeIndefinie : 0;
  if (!valide || texte.isEmpty()) {
    // An abandoned entry overwrites duree too, with the undefined duration or 0, so the caller
    // must look at the result before using it.
    duree = videOuAbandon;
    return valide;
  }
  TypeDuree lue = 0;
  // The check threw away the value it read, so the final text is parsed once more to get it.
  ValiderSaisieDuree(champ, texte, lue);
  duree = lue;
  return true;
}

bool SaisieHeureEnPlace(QWidget* parent, const QRect& rectangle, bool /*ignore*/, TypeValidateurTouche /*validateur*/,
                        TypeToucheDeValidation& touche, TypeDuree& heure, QString& texteHeure) {
  TypeDuree copie = heure;
  const bool valide =
      SaisieDureeEnPlace(parent, rectangle, 0, 1, 0, touche, copie, OptionSaisieDuree(SD_TraitementHeure));
  heure = copie;
  // Written from heure even when the entry was not validated, so the text and the value agree in
  // either case.
  texteHeure = TCustomTime::FormatHeure(heure);
  return valide;
}

bool SaisirDureeSurControle(QWidget* controle, bool ignore, TypeValidateurTouche validateur,
                            TypeToucheDeValidation& touche, TypeDuree& heure, QString& texteHeure) {
  // Both are reset before the null test, so a missing control gives no key and no text, while
  // heure is left alone.
  touche = tvAucune;
  texteHeure.clear();
  if (!controle) return false;
  auto* facade = dynamic_cast<IControleFacadeEdition*>(controle);
  // A control that implements the interface says where its text lies; for any other, the editor
  // covers the whole control.
  const QRect rectangle = facade ? facade->RectangleTexte(IControleFacadeEdition::kGenreHeure) : controle->rect();
  return SaisieHeureEnPlace(controle, rectangle, ignore, validateur, touche, heure, texteHeure);
}

}  // namespace orvane
