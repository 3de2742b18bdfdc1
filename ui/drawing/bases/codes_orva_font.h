// The code table of the icon font "Orva-Font" (OvOrvaFontCodes): every
// named code point, the constants by which the program names its glyphs,
// and the same table as an ordered list of (name, code point). The data
// file codes_orva_font.txt beside it holds the same lines; the tests check
// that both agree.
//
//   bouton->SetGlyphs(C_icon_unlock, QColor(), C_icon_lock, QColor());
#pragma once

#include <array>
#include <cstdint>

namespace orvane {

// The codes 0xE900 to 0xEA4A follow one another without a gap, 331 of them, so in this stretch a
// constant's place in kCodesOrvaFont is its code less 0xE900: this one is entry 0 and
// C_icon_stop_harcelement, 0xEA4A, is entry 330. A constant slipped into the middle would shift
// the entries after it and break that relation. As the constants are inline constexpr, many source
// files can include them without a duplicate definition.
inline constexpr uint32_t C_icon_observation_attention_parents = 0xE900;
// The values of the table, from 0xE900 up to 0xF2D4, lie in Unicode's private use area (0xE000 to
// 0xF8FF), to which the standard assigns no characters. Text that holds one shows the intended
// picture only when it is drawn with this font; another font gives an unrelated glyph or none.
inline constexpr uint32_t C_icon_encouragement = 0xE901;
inline constexpr uint32_t C_icon_cantine_accompagnement = 0xE902;
// The name has no cantine_ part although its code lies between C_icon_cantine_accompagnement
// (0xE902) and C_icon_cantine_dessert (0xE904). A search of the table by the prefix
// C_icon_cantine_ therefore passes over this entry.
inline constexpr uint32_t C_icon_plat = 0xE903;
inline constexpr uint32_t C_icon_cantine_dessert = 0xE904;
inline constexpr uint32_t C_icon_cantine_fromage = 0xE905;
// Not the same glyph as C_icon_casier, which is 0xE932, 44 entries further on. The two names
// differ only by the suffix, so check which one a call site needs before replacing either.
inline constexpr uint32_t C_icon_casier_trait = 0xE906;
inline constexpr uint32_t C_icon_alerte_oraux = 0xE907;
// The counterpart by name, C_icon_copier_liste, is not the next code but 0xE946, 62 places later.
// The two have to be named separately; neither can be derived from the other.
inline constexpr uint32_t C_icon_coller_liste = 0xE908;
// The form without the suffix, C_icon_double_check, is 0xE94C. Code that switches between the two
// must hold both constants, since their codes are 67 apart.
inline constexpr uint32_t C_icon_double_check_vide = 0xE909;
// C_icon_nouvelles_evals, the other name ending in _evals, is 0xE950. Both use the short plural,
// while C_icon_saisie_evaluation, C_icon_pastille_evaluation and C_icon_resultat_evaluation spell
// the word out, so a search for one spelling does not find the other.
inline constexpr uint32_t C_icon_dernieres_evals = 0xE90A;
inline constexpr uint32_t C_icon_communiquer = 0xE90B;
// Plural in both words, unlike C_icon_info_sondage_publier (0xE9B8) and
// C_icon_info_sondage_non_publier (0xE9B9). The spelling matters to whoever looks a name up in the
// table, because Nom repeats it letter for letter.
inline constexpr uint32_t C_icon_infos_sondages = 0xE90C;
inline constexpr uint32_t C_icon_ical = 0xE90D;
inline constexpr uint32_t C_icon_doc_telech = 0xE90E;
// C_icon_bulletin_officiel (0xE998) and C_icon_filigrane_bulletins (0xE97B) are separate glyphs
// with close names. A lookup that compares only the start of a name would take
// C_icon_bulletin_officiel for this one; compare the whole string.
inline constexpr uint32_t C_icon_bulletin = 0xE90F;
inline constexpr uint32_t C_icon_contenu_cours = 0xE910;
inline constexpr uint32_t C_icon_feuille_appel = 0xE911;
inline constexpr uint32_t C_icon_notes_etoile = 0xE912;
inline constexpr uint32_t C_icon_engagement = 0xE913;
inline constexpr uint32_t C_icon_releve_notes = 0xE914;
inline constexpr uint32_t C_icon_taf = 0xE915;
inline constexpr uint32_t C_icon_vs = 0xE916;
inline constexpr uint32_t C_icon_clic = 0xE917;
inline constexpr uint32_t C_icon_contact_vs = 0xE918;
inline constexpr uint32_t C_icon_editeur = 0xE919;
// C_icon_user, 0xF007, is another code point of the same table. The French and English names are
// two constants, not aliases, and a change to one leaves the other as it is.
inline constexpr uint32_t C_icon_utilisateur = 0xE91A;
// The digits are not ten codes in a row, so C_icon_num_0 + n gives the right glyph only for n from
// 0 to 3 (0xE91B to 0xE91E). For n = 4 the sum is 0xE91F, which is C_icon_mesure_conservatoire. To
// go from a number to its glyph, use a small array of the ten constants.
inline constexpr uint32_t C_icon_num_0 = 0xE91B;
inline constexpr uint32_t C_icon_num_1 = 0xE91C;
inline constexpr uint32_t C_icon_num_2 = 0xE91D;
inline constexpr uint32_t C_icon_num_3 = 0xE91E;
// This code cuts the run of digits in two: C_icon_num_3 is the one before it and C_icon_num_4 the
// one after. It stays here because the codes are positions in the font, which the order of the
// names cannot change.
inline constexpr uint32_t C_icon_mesure_conservatoire = 0xE91F;
// The second run of digits goes from 4 to 7, 0xE920 to 0xE923. In it the digit is the code less
// 0xE91C: for C_icon_num_6, 0xE922 less 0xE91C is 6. In the first run it is the code less 0xE91B.
inline constexpr uint32_t C_icon_num_4 = 0xE920;
inline constexpr uint32_t C_icon_num_5 = 0xE921;
inline constexpr uint32_t C_icon_num_6 = 0xE922;
inline constexpr uint32_t C_icon_num_7 = 0xE923;
inline constexpr uint32_t C_icon_appariteur = 0xE924;
inline constexpr uint32_t C_icon_enseignant_prof = 0xE925;
inline constexpr uint32_t C_icon_parents = 0xE926;
inline constexpr uint32_t C_icon_eleve = 0xE927;
inline constexpr uint32_t C_icon_entreprise = 0xE928;
inline constexpr uint32_t C_icon_academie = 0xE929;
// C_icon_absences_prevue is 0xE9DB and C_icon_competence_absent is 0xE935. These are three
// independent glyphs; no suffix rule leads from one to another.
inline constexpr uint32_t C_icon_absences = 0xE92A;
inline constexpr uint32_t C_icon_recap_cours = 0xE92B;
inline constexpr uint32_t C_icon_intervenants = 0xE92C;
// C_icon_Masquer_cours_annule, 0xE988, contains this name apart from the prefix. A search by
// substring for cours_annule finds both, this one first because of its lower code.
inline constexpr uint32_t C_icon_cours_annule = 0xE92D;
// C_icon_punition_exclusion is 0xE93F, 17 codes further on. As this name is a prefix of that one,
// a replacement of the bare text across the sources would alter both.
inline constexpr uint32_t C_icon_punition = 0xE92E;
inline constexpr uint32_t C_icon_nouvel_evenement = 0xE92F;
inline constexpr uint32_t C_icon_diffuser_sondage = 0xE930;
// C_icon_diffuser_info is 0xE95B and not an abbreviation of this constant: the two names have
// different codes and hence two entries in the table. Mixing them up compiles without a warning
// and shows the other glyph.
inline constexpr uint32_t C_icon_diffuser_information = 0xE931;
inline constexpr uint32_t C_icon_casier = 0xE932;
// An example of the entry rule for this part: 0xE933 less 0xE900 is 0x33, or 51, and the entry at
// index 51 of kCodesOrvaFont is the one for C_icon_retard.
inline constexpr uint32_t C_icon_retard = 0xE933;
// C_icon_dispense, without competence, is a separate constant at 0xE9E5. The third name with this
// prefix, C_icon_competence_non_rendu, is not beside its two companions but at 0xE948.
inline constexpr uint32_t C_icon_competence_dispense = 0xE934;
inline constexpr uint32_t C_icon_competence_absent = 0xE935;
// The three names that start with C_icon_tel_ hold 0xE936 to 0xE938. C_icon_phone (0xF095),
// C_icon_phone_sign (0xF098) and C_icon_mobile_phone (0xF10B) come from the second part of the
// table under English names.
inline constexpr uint32_t C_icon_tel_fax = 0xE936;
inline constexpr uint32_t C_icon_tel_personne_autorise = 0xE937;
inline constexpr uint32_t C_icon_tel_urgence = 0xE938;
inline constexpr uint32_t C_icon_lsu = 0xE939;
inline constexpr uint32_t C_icon_etiquette = 0xE93A;
// C_icon_observation_attention_parents, the first constant of the table, begins with this whole
// name. A prefix search for C_icon_observation in table order therefore meets the longer name
// first and returns 0xE900, not 0xE93B.
inline constexpr uint32_t C_icon_observation = 0xE93B;
// The capital D belongs to the name. C++ identifiers are case-sensitive and Nom holds the same
// capital, so a lookup by name that compares exactly finds C_icon_Defaut_de_carnet but not an
// all-lowercase spelling.
inline constexpr uint32_t C_icon_Defaut_de_carnet = 0xE93C;
inline constexpr uint32_t C_icon_incident = 0xE93D;
inline constexpr uint32_t C_icon_recap_vs_programmation = 0xE93E;
inline constexpr uint32_t C_icon_punition_exclusion = 0xE93F;
// C_icon_calendar (0xF073) and C_icon_calendar_large (0xE9C9) are its neighbours by name but not
// by code. C_icon_calendrier_aujourdhui, 0xE980, has the French word, so a search for calendar
// does not find it.
inline constexpr uint32_t C_icon_calendar_empty = 0xE940;
// This code and the two after it, 0xE941 to 0xE943, form a scale by name, in which the step
// between C_icon_tres_satisfait and C_icon_insatisfait has no constant: there is no
// C_icon_satisfait in the table. A four-step scale cannot be mapped onto these three codes by
// adding the step number.
inline constexpr uint32_t C_icon_tres_satisfait = 0xE941;
inline constexpr uint32_t C_icon_insatisfait = 0xE942;
inline constexpr uint32_t C_icon_tres_insatisfait = 0xE943;
// Three constants start with this name: this one, C_icon_chaine_double at 0xE9D4 and
// C_icon_chaine_verticale at 0xEA3A. C_icon_link (0xF0C1) and C_icon_unlink (0xF127) are further
// codes again.
inline constexpr uint32_t C_icon_chaine = 0xE944;
inline constexpr uint32_t C_icon_sens_interdit = 0xE945;
inline constexpr uint32_t C_icon_copier_liste = 0xE946;
// C_icon_diagramme_frequentation (0xEA09) and C_icon_diagramme_camembert (0xF200) share the prefix
// but sit in three distant places of the table, so a choice of diagram has to be an explicit list
// of constants rather than a range of codes.
inline constexpr uint32_t C_icon_diagramme = 0xE947;
inline constexpr uint32_t C_icon_competence_non_rendu = 0xE948;
inline constexpr uint32_t C_icon_delete_clavier_mobile = 0xE949;
// The digit 8 stands alone between unrelated names. By the entry rule it is at index 74, as 0xE94A
// less 0xE900 is 0x4A; C_icon_num_7 is at index 35, so the step from 7 to 8 is 39 entries.
inline constexpr uint32_t C_icon_num_8 = 0xE94A;
inline constexpr uint32_t C_icon_pour_classe = 0xE94B;
// The glyph with _vide is the earlier one, 0xE909. The suffix does not follow its base name in
// code order here, nor for C_icon_casier_trait and C_icon_casier; for C_icon_cloud_brelcam and
// C_icon_cloud_brelcam_trait it does.
inline constexpr uint32_t C_icon_double_check = 0xE94C;
inline constexpr uint32_t C_icon_pour_ecole = 0xE94D;
// The names with cantine_ come in three groups: 0xE902 with 0xE904 and 0xE905, then this code and
// the next, then 0xE96D and 0xE96E. That makes seven constants, which a test on a single range of
// codes cannot pick out without taking in others.
inline constexpr uint32_t C_icon_cantine_bio = 0xE94E;
inline constexpr uint32_t C_icon_cantine_assembler_place = 0xE94F;
inline constexpr uint32_t C_icon_nouvelles_evals = 0xE950;
inline constexpr uint32_t C_icon_qr_code = 0xE951;
inline constexpr uint32_t C_icon_nouveau_document = 0xE952;
inline constexpr uint32_t C_icon_mode_conseil_classe = 0xE953;
// The names that start with C_icon_saisie_ are interleaved with others: 0xE954, 0xE956, 0xE957 and
// 0xE959 have the prefix, while 0xE955 and 0xE958 do not. A fifth one,
// C_icon_saisie_cahier_texte_V2, is at 0xE987.
inline constexpr uint32_t C_icon_saisie_appreciation = 0xE954;
inline constexpr uint32_t C_icon_reservation_salle = 0xE955;
// C_icon_saisie_cahier_texte_V2, 0xE987, did not take the place of this constant: both codes are
// in the table and both can be drawn. Moving a call site from one to the other changes the glyph
// shown.
inline constexpr uint32_t C_icon_saisie_cahier_texte = 0xE956;
inline constexpr uint32_t C_icon_saisie_note = 0xE957;
inline constexpr uint32_t C_icon_faire_appel = 0xE958;
inline constexpr uint32_t C_icon_saisie_evaluation = 0xE959;
inline constexpr uint32_t C_icon_reservation_materiel = 0xE95A;
inline constexpr uint32_t C_icon_diffuser_info = 0xE95B;
// The last digit is again apart from the rest. Written out, the ten codes are 0xE91B to 0xE91E for
// 0 to 3, 0xE920 to 0xE923 for 4 to 7, 0xE94A for 8 and 0xE95C for 9.
inline constexpr uint32_t C_icon_num_9 = 0xE95C;
// Three constants begin with this name: this one with no direction in it, C_icon_fleche_num_bas at
// 0xE96C and C_icon_fleche_num_gauche at 0xE9AA. The table has no _haut or _droite form, so code
// that chooses by direction needs a case for those.
inline constexpr uint32_t C_icon_fleche_num = 0xE95D;
inline constexpr uint32_t C_icon_total_colonne = 0xE95E;
inline constexpr uint32_t C_icon_total_ligne = 0xE95F;
inline constexpr uint32_t C_icon_ordre_chronologique = 0xE960;
inline constexpr uint32_t C_icon_cumul_liste = 0xE961;
// The name does not follow the fichier_ pattern of C_icon_fichier_word, C_icon_fichier_excel and
// the others at 0xF1C2 to 0xF1C9. A name built from C_icon_fichier_ and the kind of file finds no
// entry for pdf.
inline constexpr uint32_t C_icon_pdf = 0xE962;
inline constexpr uint32_t C_icon_alerte_demande = 0xE963;
inline constexpr uint32_t C_icon_salle_porte = 0xE964;
inline constexpr uint32_t C_icon_secretariat = 0xE965;
inline constexpr uint32_t C_icon_stats = 0xE966;
// An ordinary entry with its own code, 0xE967. Nothing in this header falls back to it: a lookup
// that finds no entry for a name or a code has to choose this constant, or another, by itself.
inline constexpr uint32_t C_icon_notdef = 0xE967;
// C_icon_alert_ppms_notif, 0xE97E, is written with alert and not alerte. Searching for alerte_ppms
// finds only this constant, and searching for alert_ppms finds only the other.
inline constexpr uint32_t C_icon_alerte_ppms = 0xE968;
inline constexpr uint32_t C_icon_troisieme_sexe = 0xE969;
// Two codes in a row share the prefix C_icon_administrateur_. C_icon_super_administrateur, 0xEA45,
// has the word at its end, so it is reached by a substring search and not by the prefix.
inline constexpr uint32_t C_icon_administrateur_svk = 0xE96A;
inline constexpr uint32_t C_icon_administrateur_base = 0xE96B;
inline constexpr uint32_t C_icon_fleche_num_bas = 0xE96C;
inline constexpr uint32_t C_icon_cantine_entree = 0xE96D;
inline constexpr uint32_t C_icon_cantine_festif = 0xE96E;
inline constexpr uint32_t C_icon_calculatrice = 0xE96F;
inline constexpr uint32_t C_icon_fiche_cours_partage = 0xE970;
// The round variant by name, with the suffix _cercle, is the next code, 0xE972. That neighbourhood
// is particular to this pair: C_icon_plus_cercle is 0xE9C3 while C_icon_plus is 0xF067.
inline constexpr uint32_t C_icon_papillon_notif = 0xE971;
inline constexpr uint32_t C_icon_papillon_notif_cercle = 0xE972;
// C_icon_liste_appel_non_fait at 0xE9F5 ends with the same words, and C_icon_faire_appel is
// 0xE958. None of the three is a state of another as far as the codes go; each is named on its
// own.
inline constexpr uint32_t C_icon_appel_non_fait = 0xE973;
// C_icon_supprimer_pj (0xE9BF) abbreviates the same two initials, and C_icon_paper_clip (0xF0C6)
// is a further constant. A search for piece_jointe finds only this one.
inline constexpr uint32_t C_icon_piece_jointe = 0xE974;
inline constexpr uint32_t C_icon_velmo_permanence = 0xE975;
// The three C_icon_connexion_ names hold 0xE976 to 0xE978 in a row. The order inside the run
// carries no meaning in the code, so select one by its constant and not by a number added to the
// first.
inline constexpr uint32_t C_icon_connexion_velmo = 0xE976;
inline constexpr uint32_t C_icon_connexion_brelcam = 0xE977;
inline constexpr uint32_t C_icon_connexion_http = 0xE978;
inline constexpr uint32_t C_icon_appreciation_manquante = 0xE979;
// The three C_icon_filigrane_ names, 0xE97A to 0xE97C, are consecutive as well. Their entries are
// 122 to 124 in the table: 0xE97A less 0xE900 is 0x7A, which is 122.
inline constexpr uint32_t C_icon_filigrane_ard = 0xE97A;
inline constexpr uint32_t C_icon_filigrane_bulletins = 0xE97B;
inline constexpr uint32_t C_icon_filigrane_idevoir = 0xE97C;
inline constexpr uint32_t C_icon_lien_cliquable = 0xE97D;
inline constexpr uint32_t C_icon_alert_ppms_notif = 0xE97E;
inline constexpr uint32_t C_icon_logo_client_brl = 0xE97F;
inline constexpr uint32_t C_icon_calendrier_aujourdhui = 0xE980;
inline constexpr uint32_t C_icon_transferer_discussion = 0xE981;
// Both words, discussion and conversation, occur in the names with parallel forms:
// C_icon_nouvelle_discussion is this code and C_icon_nouvelle_conversation is 0xE9AF. Exchanging
// the words yields a valid name here, so the compiler does not notice the mix-up.
inline constexpr uint32_t C_icon_nouvelle_discussion = 0xE982;
inline constexpr uint32_t C_icon_systeme_conversation = 0xE983;
// The parallel form C_icon_discussion_cours exists too, at 0xE993. The distance between the two
// forms is 15 codes here and 45 between 0xE982 and 0xE9AF, so there is no constant offset from one
// word to the other.
inline constexpr uint32_t C_icon_conversation_cours = 0xE984;
inline constexpr uint32_t C_icon_conversation_alerte = 0xE985;
inline constexpr uint32_t C_icon_conversation_contact_vie_sco = 0xE986;
inline constexpr uint32_t C_icon_saisie_cahier_texte_V2 = 0xE987;
// The first capital M is part of both the identifier and the string in the table. The same goes
// for C_icon_Message_Alerte_Contenu_Inapproprie, which has a capital in each of its last four
// words.
inline constexpr uint32_t C_icon_Masquer_cours_annule = 0xE988;
inline constexpr uint32_t C_icon_sondage_bibliotheque = 0xE989;
// The order of this pair is closing name first, 0xE98A, then C_icon_affichage_widget, 0xE98B. Code
// that computes the glyph as the first code plus a Boolean gets the affichage one for true.
inline constexpr uint32_t C_icon_fermeture_widget = 0xE98A;
inline constexpr uint32_t C_icon_affichage_widget = 0xE98B;
inline constexpr uint32_t C_icon_Message_Alerte_Contenu_Inapproprie = 0xE98C;
inline constexpr uint32_t C_icon_discussion_terminee = 0xE98D;
inline constexpr uint32_t C_icon_sortir_reintegrer_conversation = 0xE98E;
inline constexpr uint32_t C_icon_brouillon_discussion = 0xE98F;
inline constexpr uint32_t C_icon_purger_messages = 0xE990;
inline constexpr uint32_t C_icon_archiver_discussion = 0xE991;
inline constexpr uint32_t C_icon_classer_discussion = 0xE992;
inline constexpr uint32_t C_icon_discussion_cours = 0xE993;
// Three cloud names are easy to confuse with it: C_icon_cloud_brelcam_trait at 0xE9C0, and
// C_icon_cloud_download and C_icon_cloud_upload at 0xF0ED and 0xF0EE. The plain C_icon_cloud is
// 0xF0C2.
inline constexpr uint32_t C_icon_cloud_brelcam = 0xE994;
inline constexpr uint32_t C_icon_eleve_detache = 0xE995;
inline constexpr uint32_t C_icon_strategie_notif = 0xE996;
inline constexpr uint32_t C_icon_strategie_code_pin = 0xE997;
inline constexpr uint32_t C_icon_bulletin_officiel = 0xE998;
inline constexpr uint32_t C_icon_devoir_rendre = 0xE999;
inline constexpr uint32_t C_icon_devoir_deposer = 0xE99A;
inline constexpr uint32_t C_icon_retour_mobile = 0xE99B;
inline constexpr uint32_t C_icon_info_widget = 0xE99C;
// C_icon_save, 0xF0C7, is a separate constant in the second part. Looking for every glyph of this
// kind by one word does not work, because the table mixes names of the object with names of the
// action.
inline constexpr uint32_t C_icon_disquette_pleine = 0xE99D;
inline constexpr uint32_t C_icon_qcm_associer = 0xE99E;
// C_icon_dupliquer, without question, is 0xEA23. The four codes from here to 0xE9A2 name actions
// on questions and on a qcm; C_icon_qcm itself follows them at 0xE9A3.
inline constexpr uint32_t C_icon_dupliquer_question = 0xE99F;
inline constexpr uint32_t C_icon_supprimer_question = 0xE9A0;
inline constexpr uint32_t C_icon_nouvelle_question = 0xE9A1;
inline constexpr uint32_t C_icon_nouveau_qcm = 0xE9A2;
// Six names contain qcm: this one, C_icon_nouveau_qcm, C_icon_qcm_associer,
// C_icon_qcm_Evl_Devoir_20 and C_icon_qcm_Evl_Devoir_10, with C_icon_qcm itself the prefix of
// three of them, which makes five constants and not a family of consecutive codes.
inline constexpr uint32_t C_icon_qcm = 0xE9A3;
inline constexpr uint32_t C_icon_details_seance = 0xE9A4;
inline constexpr uint32_t C_icon_email_participant = 0xE9A5;
inline constexpr uint32_t C_icon_liste_etudiant = 0xE9A6;
inline constexpr uint32_t C_icon_cent_pourcent = 0xE9A7;
// The pair is in the order suivant, 0xE9A8, then precedent, 0xE9A9. C_icon_suivant and
// C_icon_precedent, without fleche, keep the same order at 0xE9D5 and 0xE9D6, so the distance
// between the two pairs is 0x2D for both.
inline constexpr uint32_t C_icon_fleche_suivant = 0xE9A8;
inline constexpr uint32_t C_icon_fleche_precedent = 0xE9A9;
// The code follows C_icon_fleche_precedent directly but belongs by name with C_icon_fleche_num,
// 0xE95D. From that one to C_icon_fleche_num_bas are 15 codes, and from there to this one 62, so
// the direction cannot be computed.
inline constexpr uint32_t C_icon_fleche_num_gauche = 0xE9AA;
inline constexpr uint32_t C_icon_DS = 0xE9AB;
inline constexpr uint32_t C_icon_pastille_evaluation = 0xE9AC;
inline constexpr uint32_t C_icon_justifier = 0xE9AD;
inline constexpr uint32_t C_icon_discussion_repondu = 0xE9AE;
inline constexpr uint32_t C_icon_nouvelle_conversation = 0xE9AF;
// Of the names that end in _fin, this code and C_icon_check_fin at 0xE9B3 have their plain forms
// in the second part: C_icon_plus at 0xF067 and C_icon_check at 0xF046.
inline constexpr uint32_t C_icon_plus_fin = 0xE9B0;
inline constexpr uint32_t C_icon_cours_virtuel = 0xE9B1;
inline constexpr uint32_t C_icon_cours_virtuel_lien = 0xE9B2;
inline constexpr uint32_t C_icon_check_fin = 0xE9B3;
// The names with case_ are this one, C_icon_case_on at 0xE9B5 and C_icon_case_inactive at 0xE9BA.
// There is no C_icon_case_off, so a three-state box needs a constant of another name for the
// unchecked state.
inline constexpr uint32_t C_icon_case_indetermine = 0xE9B4;
inline constexpr uint32_t C_icon_case_on = 0xE9B5;
// On comes first here, then off at 0xE9B7. The toggle switch is the other way round, off at 0xF204
// and on at 0xF205. A shared helper that adds a Boolean to a base code would be right for one pair
// and reversed for the other.
inline constexpr uint32_t C_icon_radio_on = 0xE9B6;
inline constexpr uint32_t C_icon_radio_off = 0xE9B7;
// The published form is the lower code and the _non_publier form the next one, 0xE9B9. Subtracting
// or adding one works only inside this pair; 0xE9BA already belongs to C_icon_case_inactive.
inline constexpr uint32_t C_icon_info_sondage_publier = 0xE9B8;
inline constexpr uint32_t C_icon_info_sondage_non_publier = 0xE9B9;
inline constexpr uint32_t C_icon_case_inactive = 0xE9BA;
inline constexpr uint32_t C_icon_text = 0xE9BB;
// The name with 20 precedes the name with 10, at 0xE9BC and 0xE9BD. Do not read the codes as
// rising with the number in the name.
inline constexpr uint32_t C_icon_qcm_Evl_Devoir_20 = 0xE9BC;
inline constexpr uint32_t C_icon_qcm_Evl_Devoir_10 = 0xE9BD;
inline constexpr uint32_t C_icon_retirer_bibliotheque = 0xE9BE;
inline constexpr uint32_t C_icon_supprimer_pj = 0xE9BF;
inline constexpr uint32_t C_icon_cloud_brelcam_trait = 0xE9C0;
inline constexpr uint32_t C_icon_pinceau = 0xE9C1;
inline constexpr uint32_t C_icon_ne_pas_deranger = 0xE9C2;
inline constexpr uint32_t C_icon_plus_cercle = 0xE9C3;
inline constexpr uint32_t C_icon_systeme_correcteur = 0xE9C4;
inline constexpr uint32_t C_icon_charge_travail = 0xE9C5;
inline constexpr uint32_t C_icon_btn_cours_non_places = 0xE9C6;
inline constexpr uint32_t C_icon_anciens_etudiants_pour_bandeau_titre = 0xE9C7;
inline constexpr uint32_t C_icon_afficher_modification_dispense_jour = 0xE9C8;
// With C_icon_calendar_empty at 0xE940 and C_icon_calendar at 0xF073 this makes three separate
// codes. The suffix _large is part of the name of a glyph; the size at which it is drawn is not
// set by the code point.
inline constexpr uint32_t C_icon_calendar_large = 0xE9C9;
inline constexpr uint32_t C_icon_post_it_rempli = 0xE9CA;
inline constexpr uint32_t C_icon_groupes_accompagnement_personnalise = 0xE9CB;
inline constexpr uint32_t C_icon_egal = 0xE9CC;
// Of the plain fleche_ directions the table has this one and C_icon_fleche_droite at 0xE9EA. For
// four directions with regular names use the C_icon_arrow_ or C_icon_angle_ constants of the
// second part.
inline constexpr uint32_t C_icon_fleche_bas = 0xE9CD;
inline constexpr uint32_t C_icon_maintenance_informatique = 0xE9CE;
inline constexpr uint32_t C_icon_exercice_numerique = 0xE9CF;
// Four names have this stem: C_icon_fiche_T, C_icon_fiche_T_triple at 0xE9D8,
// C_icon_fiche_T_double at 0xE9D9 and C_icon_fiche_t_vide at 0xEA17. The triple form comes before
// the double one, and the last name has a small t, which an exact prefix search for fiche_T does
// not match.
inline constexpr uint32_t C_icon_fiche_T = 0xE9D0;
inline constexpr uint32_t C_icon_work = 0xE9D1;
// The names with graphe_ are spread over four codes: this one, C_icon_graphe_ecart next to it,
// C_icon_graphe_araigne at 0xE9E3 and C_icon_graphe_courbe at 0xF201 in the second part.
inline constexpr uint32_t C_icon_graphe_evolution = 0xE9D2;
inline constexpr uint32_t C_icon_graphe_ecart = 0xE9D3;
inline constexpr uint32_t C_icon_chaine_double = 0xE9D4;
inline constexpr uint32_t C_icon_suivant = 0xE9D5;
inline constexpr uint32_t C_icon_precedent = 0xE9D6;
inline constexpr uint32_t C_icon_fiche_eleve = 0xE9D7;
inline constexpr uint32_t C_icon_fiche_T_triple = 0xE9D8;
inline constexpr uint32_t C_icon_fiche_T_double = 0xE9D9;
inline constexpr uint32_t C_icon_photo = 0xE9DA;
inline constexpr uint32_t C_icon_absences_prevue = 0xE9DB;
inline constexpr uint32_t C_icon_attente_publication = 0xE9DC;
inline constexpr uint32_t C_icon_menu_burger = 0xE9DD;
// C_icon_carre is 0xEA1C and C_icon_circle_blank is 0xF10C. The shapes have no common prefix, so
// finding them means knowing the names.
inline constexpr uint32_t C_icon_rond = 0xE9DE;
inline constexpr uint32_t C_icon_filtre = 0xE9DF;
inline constexpr uint32_t C_icon_accompagnant = 0xE9E0;
// This name and the next differ only in the order of their two words, TD_plus_promo at 0xE9E1 and
// promo_plus_TD at 0xE9E2. They are different glyphs, so the order has to be read with care at a
// call site.
inline constexpr uint32_t C_icon_afficher_cours_TD_plus_promo = 0xE9E1;
inline constexpr uint32_t C_icon_afficher_cours_promo_plus_TD = 0xE9E2;
// The spelling araigne is the identifier as the table has it, in the constant and in Nom alike.
// Correcting it in one place only would leave a string that no longer matches its constant, which
// the compiler would not report.
inline constexpr uint32_t C_icon_graphe_araigne = 0xE9E3;
inline constexpr uint32_t C_icon_sous_discussion = 0xE9E4;
inline constexpr uint32_t C_icon_dispense = 0xE9E5;
inline constexpr uint32_t C_icon_convocation = 0xE9E6;
inline constexpr uint32_t C_icon_valorisation = 0xE9E7;
inline constexpr uint32_t C_icon_signature = 0xE9E8;
inline constexpr uint32_t C_icon_carnet_liaison = 0xE9E9;
inline constexpr uint32_t C_icon_fleche_droite = 0xE9EA;
inline constexpr uint32_t C_icon_ecole = 0xE9EB;
inline constexpr uint32_t C_icon_desiderata = 0xE9EC;
inline constexpr uint32_t C_icon_lien_entrepartie = 0xE9ED;
inline constexpr uint32_t C_icon_pause = 0xE9EE;
// The three C_icon_apprentissage_ names are consecutive, 0xE9EF to 0xE9F1, in alphabetical order
// of their last word. The code after them, C_icon_contour_check, no longer belongs to the group.
inline constexpr uint32_t C_icon_apprentissage_referentiel = 0xE9EF;
inline constexpr uint32_t C_icon_apprentissage_suivi = 0xE9F0;
inline constexpr uint32_t C_icon_apprentissage_synthese = 0xE9F1;
inline constexpr uint32_t C_icon_contour_check = 0xE9F2;
inline constexpr uint32_t C_icon_sujet = 0xE9F3;
// The remaining C_icon_afficher_cours_ names lie here, at 0xE9F4, 0xE9F6 and 0xE9F7, with
// C_icon_liste_appel_non_fait at 0xE9F5 between them. With 0xE9E1 and 0xE9E2 that makes five
// constants in two places.
inline constexpr uint32_t C_icon_afficher_cours_plus_promo_liee = 0xE9F4;
inline constexpr uint32_t C_icon_liste_appel_non_fait = 0xE9F5;
inline constexpr uint32_t C_icon_afficher_cours_groupe_promo_plus_TD = 0xE9F6;
inline constexpr uint32_t C_icon_afficher_cours_TD_plus_TD = 0xE9F7;
inline constexpr uint32_t C_icon_cle = 0xE9F8;
inline constexpr uint32_t C_icon_legende = 0xE9F9;
inline constexpr uint32_t C_icon_tableau_de_bord = 0xE9FA;
inline constexpr uint32_t C_icon_maquette = 0xE9FB;
inline constexpr uint32_t C_icon_resultat_evaluation = 0xE9FC;
inline constexpr uint32_t C_icon_recap_heure_decharge_motif = 0xE9FD;
inline constexpr uint32_t C_icon_semaine_presence = 0xE9FE;
// The last code whose high byte is 0xE9, at index 255 of the table. The index rule goes on past it
// unchanged, because it subtracts the whole value 0xE900 and does not look at the low byte alone.
inline constexpr uint32_t C_icon_afficher_occupation = 0xE9FF;
// The low byte starts again at zero here: 0xEA00 less 0xE900 is 0x100, index 256. The low byte by
// itself does not identify a glyph, since 0xE900, 0xEA00, 0xF000 and 0xF200 all end in 00. Keep
// the full value when storing a code.
inline constexpr uint32_t C_icon_debut_cours = 0xEA00;
inline constexpr uint32_t C_icon_volume_horaire = 0xEA01;
inline constexpr uint32_t C_icon_trombi_enseignant = 0xEA02;
inline constexpr uint32_t C_icon_puzzle = 0xEA03;
inline constexpr uint32_t C_icon_planning_multisemaines = 0xEA04;
inline constexpr uint32_t C_icon_planning_general = 0xEA05;
inline constexpr uint32_t C_icon_travail_donne_pour_cours = 0xEA06;
inline constexpr uint32_t C_icon_affichage_pluri_annuel = 0xEA07;
inline constexpr uint32_t C_icon_livret_competence = 0xEA08;
inline constexpr uint32_t C_icon_diagramme_frequentation = 0xEA09;
inline constexpr uint32_t C_icon_demi_journee = 0xEA0A;
inline constexpr uint32_t C_icon_service = 0xEA0B;
inline constexpr uint32_t C_icon_affichage_classe = 0xEA0C;
inline constexpr uint32_t C_icon_externalise = 0xEA0D;
inline constexpr uint32_t C_icon_reglages = 0xEA0E;
inline constexpr uint32_t C_icon_percent = 0xEA0F;
inline constexpr uint32_t C_icon_suivi = 0xEA10;
inline constexpr uint32_t C_icon_bilan_domaine = 0xEA11;
inline constexpr uint32_t C_icon_grille_domaine = 0xEA12;
inline constexpr uint32_t C_icon_jeux_coefficients = 0xEA13;
inline constexpr uint32_t C_icon_alternance = 0xEA14;
inline constexpr uint32_t C_icon_sigma = 0xEA15;
inline constexpr uint32_t C_icon_coordinateur_pole_activite = 0xEA16;
// Its three companions at 0xE9D0, 0xE9D8 and 0xE9D9 have a capital T. A case-sensitive lookup
// built by replacing their suffix with _vide gives C_icon_fiche_T_vide, which is not in the table.
inline constexpr uint32_t C_icon_fiche_t_vide = 0xEA17;
inline constexpr uint32_t C_icon_modif_velmo = 0xEA18;
// One letter separates this name from C_icon_trcd, 0xEA28. Both are valid constants of the same
// type, so a slip between them compiles and shows up only on the screen.
inline constexpr uint32_t C_icon_trmd = 0xEA19;
inline constexpr uint32_t C_icon_plume = 0xEA1A;
inline constexpr uint32_t C_icon_pipette = 0xEA1B;
inline constexpr uint32_t C_icon_carre = 0xEA1C;
inline constexpr uint32_t C_icon_orientation = 0xEA1D;
inline constexpr uint32_t C_icon_co_enseignement = 0xEA1E;
inline constexpr uint32_t C_icon_comment_vide = 0xEA1F;
inline constexpr uint32_t C_icon_bouclier_rgpd = 0xEA20;
inline constexpr uint32_t C_icon_mairie = 0xEA21;
inline constexpr uint32_t C_icon_forum = 0xEA22;
inline constexpr uint32_t C_icon_dupliquer = 0xEA23;
inline constexpr uint32_t C_icon_gaev_mixte = 0xEA24;
// Velmo has a capital here, whereas C_icon_velmo_permanence, C_icon_connexion_velmo and
// C_icon_modif_velmo have it in lowercase. A search for the word must ignore case to find the four
// of them.
inline constexpr uint32_t C_icon_etat_de_debut_cours_Velmo = 0xEA25;
inline constexpr uint32_t C_icon_instagram = 0xEA26;
inline constexpr uint32_t C_icon_youtube = 0xEA27;
inline constexpr uint32_t C_icon_trcd = 0xEA28;
inline constexpr uint32_t C_icon_historique_service = 0xEA29;
// The fourteen C_icon_allergene_ constants fill 0xEA2A to 0xEA37 without a stranger among them, so
// a range test on these two bounds is exact: entries 298 to 311. Their order is neither
// alphabetical nor explained by the code, so map an allergen to its glyph by name and not by its
// rank in another list.
inline constexpr uint32_t C_icon_allergene_moutarde = 0xEA2A;
inline constexpr uint32_t C_icon_allergene_lupin = 0xEA2B;
inline constexpr uint32_t C_icon_allergene_soja = 0xEA2C;
inline constexpr uint32_t C_icon_allergene_celeri = 0xEA2D;
inline constexpr uint32_t C_icon_allergene_mollusques = 0xEA2E;
inline constexpr uint32_t C_icon_allergene_sesame = 0xEA2F;
inline constexpr uint32_t C_icon_allergene_sulfites = 0xEA30;
inline constexpr uint32_t C_icon_allergene_poissons = 0xEA31;
inline constexpr uint32_t C_icon_allergene_gluten = 0xEA32;
inline constexpr uint32_t C_icon_allergene_lait = 0xEA33;
inline constexpr uint32_t C_icon_allergene_arachides = 0xEA34;
inline constexpr uint32_t C_icon_allergene_fruits_coques = 0xEA35;
inline constexpr uint32_t C_icon_allergene_oeufs = 0xEA36;
inline constexpr uint32_t C_icon_allergene_crustaces = 0xEA37;
inline constexpr uint32_t C_icon_direction = 0xEA38;
inline constexpr uint32_t C_icon_autre_service = 0xEA39;
inline constexpr uint32_t C_icon_chaine_verticale = 0xEA3A;
inline constexpr uint32_t C_icon_sortie_pedagogique = 0xEA3B;
// Four C_icon_etat_stage_ codes follow one another from here to 0xEA3F, and a fifth,
// C_icon_etat_stage_prolonge, comes at 0xEA43 after three other names. A test from 0xEA3C to
// 0xEA43 would therefore also accept C_icon_etat_non_place_echec, C_icon_etat_place and
// C_icon_fichier_envelope.
inline constexpr uint32_t C_icon_etat_stage_termine = 0xEA3C;
inline constexpr uint32_t C_icon_etat_stage_Interrompu = 0xEA3D;
inline constexpr uint32_t C_icon_etat_stage_en_cours = 0xEA3E;
inline constexpr uint32_t C_icon_etat_stage_prevu = 0xEA3F;
inline constexpr uint32_t C_icon_etat_non_place_echec = 0xEA40;
inline constexpr uint32_t C_icon_etat_place = 0xEA41;
// Although it starts with C_icon_fichier_, its code is far from the run of that prefix at 0xF1C2
// to 0xF1C9. The plain C_icon_envelope is 0xF003.
inline constexpr uint32_t C_icon_fichier_envelope = 0xEA42;
inline constexpr uint32_t C_icon_etat_stage_prolonge = 0xEA43;
inline constexpr uint32_t C_icon_cahier_texte_verrou = 0xEA44;
inline constexpr uint32_t C_icon_super_administrateur = 0xEA45;
inline constexpr uint32_t C_icon_diode = 0xEA46;
inline constexpr uint32_t C_icon_base_connaissance = 0xEA47;
inline constexpr uint32_t C_icon_file_pleine = 0xEA48;
inline constexpr uint32_t C_icon_doc_certifie = 0xEA49;
// The end of the gapless part, at index 330. A new code 0xEA4B would go right after it, in the
// constants and in the table alike, to keep both in rising order; the entries of the second part
// would then each move up by one index.
inline constexpr uint32_t C_icon_stop_harcelement = 0xEA4A;
// From here the codes start again at 0xF000 and leave gaps, so the index can no longer be worked
// out from the code. C_icon_glass is entry 331, though 0xF000 less 0xE900 is 1792. The 226
// constants of this part are spread over the 725 values up to 0xF2D4; to go from a code to its
// entry, search the Code field.
inline constexpr uint32_t C_icon_glass = 0xF000;
inline constexpr uint32_t C_icon_music = 0xF001;
inline constexpr uint32_t C_icon_search = 0xF002;
inline constexpr uint32_t C_icon_envelope = 0xF003;
inline constexpr uint32_t C_icon_heart = 0xF004;
// The four star names are scattered: this one and C_icon_star_empty are neighbours,
// C_icon_star_half is 0xF089 and C_icon_star_half_empty is 0xF123. A rating that picks full, half
// or empty needs the constants themselves.
inline constexpr uint32_t C_icon_star = 0xF005;
inline constexpr uint32_t C_icon_star_empty = 0xF006;
inline constexpr uint32_t C_icon_user = 0xF007;
inline constexpr uint32_t C_icon_film = 0xF008;
inline constexpr uint32_t C_icon_th_large = 0xF009;
inline constexpr uint32_t C_icon_th = 0xF00A;
inline constexpr uint32_t C_icon_th_list = 0xF00B;
inline constexpr uint32_t C_icon_ok = 0xF00C;
inline constexpr uint32_t C_icon_remove = 0xF00D;
inline constexpr uint32_t C_icon_zoom_in = 0xF00E;
// 0xF00F has no constant, so zooming out is two codes after C_icon_zoom_in and not one. This is
// the first gap of the second part; adding one to a code from here on may give a value that the
// table does not name.
inline constexpr uint32_t C_icon_zoom_out = 0xF010;
inline constexpr uint32_t C_icon_off = 0xF011;
inline constexpr uint32_t C_icon_cog = 0xF013;
inline constexpr uint32_t C_icon_trash = 0xF014;
inline constexpr uint32_t C_icon_home = 0xF015;
inline constexpr uint32_t C_icon_file_alt = 0xF016;
inline constexpr uint32_t C_icon_time = 0xF017;
inline constexpr uint32_t C_icon_download_alt = 0xF019;
inline constexpr uint32_t C_icon_inbox = 0xF01C;
inline constexpr uint32_t C_icon_repeat = 0xF01E;
inline constexpr uint32_t C_icon_refresh = 0xF021;
inline constexpr uint32_t C_icon_list_alt = 0xF022;
// C_icon_unlock is 0xF09C and C_icon_unlock_alt 0xF13E. In the table the lock is entry 358 and the
// first of these entry 430: 72 entries apart for a difference of 121 codes, which shows how far
// index and code drift from each other here.
inline constexpr uint32_t C_icon_lock = 0xF023;
inline constexpr uint32_t C_icon_flag = 0xF024;
inline constexpr uint32_t C_icon_headphones = 0xF025;
// Off, down and up are consecutive, 0xF026 to 0xF028, and in rising order of loudness by name, so
// here a level from 0 to 2 can be added to this constant.
inline constexpr uint32_t C_icon_volume_off = 0xF026;
inline constexpr uint32_t C_icon_volume_down = 0xF027;
inline constexpr uint32_t C_icon_volume_up = 0xF028;
inline constexpr uint32_t C_icon_book = 0xF02D;
inline constexpr uint32_t C_icon_bookmark = 0xF02E;
inline constexpr uint32_t C_icon_print = 0xF02F;
inline constexpr uint32_t C_icon_camera = 0xF030;
inline constexpr uint32_t C_icon_font = 0xF031;
inline constexpr uint32_t C_icon_bold = 0xF032;
inline constexpr uint32_t C_icon_italic = 0xF033;
inline constexpr uint32_t C_icon_text_height = 0xF034;
inline constexpr uint32_t C_icon_text_width = 0xF035;
// Left, center, right and justify follow one another, 0xF036 to 0xF039. An alignment numbered in
// another order has to be translated first; for instance a 1 that means right would give
// C_icon_align_center.
inline constexpr uint32_t C_icon_align_left = 0xF036;
inline constexpr uint32_t C_icon_align_center = 0xF037;
inline constexpr uint32_t C_icon_align_right = 0xF038;
inline constexpr uint32_t C_icon_align_justify = 0xF039;
inline constexpr uint32_t C_icon_list = 0xF03A;
inline constexpr uint32_t C_icon_indent_left = 0xF03B;
inline constexpr uint32_t C_icon_indent_right = 0xF03C;
inline constexpr uint32_t C_icon_facetime_video = 0xF03D;
inline constexpr uint32_t C_icon_picture = 0xF03E;
inline constexpr uint32_t C_icon_pencil = 0xF040;
inline constexpr uint32_t C_icon_map_marker = 0xF041;
inline constexpr uint32_t C_icon_adjust = 0xF042;
inline constexpr uint32_t C_icon_edit = 0xF044;
inline constexpr uint32_t C_icon_share = 0xF045;
inline constexpr uint32_t C_icon_check = 0xF046;
// The chevrons are two separate pairs: left and right here, up and down at 0xF077 and 0xF078.
// Adding 2 to this code gives 0xF055, which has no constant, so the scheme that works for the
// arrows does not carry over.
inline constexpr uint32_t C_icon_chevron_left = 0xF053;
inline constexpr uint32_t C_icon_chevron_right = 0xF054;
inline constexpr uint32_t C_icon_question_sign = 0xF059;
inline constexpr uint32_t C_icon_info_sign = 0xF05A;
// Left, right, up and down take 0xF060 to 0xF063, and C_icon_angle_left to C_icon_angle_down take
// 0xF104 to 0xF107 in the same order. A direction numbered 0 to 3 in that order can be added to
// either base.
inline constexpr uint32_t C_icon_arrow_left = 0xF060;
inline constexpr uint32_t C_icon_arrow_right = 0xF061;
inline constexpr uint32_t C_icon_arrow_up = 0xF062;
inline constexpr uint32_t C_icon_arrow_down = 0xF063;
inline constexpr uint32_t C_icon_resize_full = 0xF065;
inline constexpr uint32_t C_icon_resize_small = 0xF066;
inline constexpr uint32_t C_icon_plus = 0xF067;
inline constexpr uint32_t C_icon_minus = 0xF068;
inline constexpr uint32_t C_icon_asterisk = 0xF069;
inline constexpr uint32_t C_icon_exclamation_sign = 0xF06A;
// C_icon_eye_close is 0xF070, two codes on, because 0xF06F has no constant. A show-or-hide button
// must name both.
inline constexpr uint32_t C_icon_eye_open = 0xF06E;
inline constexpr uint32_t C_icon_eye_close = 0xF070;
inline constexpr uint32_t C_icon_warning_sign = 0xF071;
inline constexpr uint32_t C_icon_calendar = 0xF073;
inline constexpr uint32_t C_icon_random = 0xF074;
inline constexpr uint32_t C_icon_comment = 0xF075;
inline constexpr uint32_t C_icon_chevron_up = 0xF077;
inline constexpr uint32_t C_icon_chevron_down = 0xF078;
// Close and open are neighbours here and again in the _alt pair at 0xF114 and 0xF115. The distance
// from a folder to its _alt form is 0x99 for both states.
inline constexpr uint32_t C_icon_folder_close = 0xF07B;
inline constexpr uint32_t C_icon_folder_open = 0xF07C;
// Vertical comes before horizontal here, while C_icon_ellipsis_horizontal (0xF141) comes before
// C_icon_ellipsis_vertical (0xF142). An orientation flag added to a base code means opposite
// things in the two pairs.
inline constexpr uint32_t C_icon_resize_vertical = 0xF07D;
inline constexpr uint32_t C_icon_resize_horizontal = 0xF07E;
inline constexpr uint32_t C_icon_bar_chart = 0xF080;
inline constexpr uint32_t C_icon_cogs = 0xF085;
inline constexpr uint32_t C_icon_comments = 0xF086;
inline constexpr uint32_t C_icon_star_half = 0xF089;
// The order by code is signout, then C_icon_signin at 0xF090, with other constants between them.
// Both are written without an underscore inside the word.
inline constexpr uint32_t C_icon_signout = 0xF08B;
inline constexpr uint32_t C_icon_pushpin = 0xF08D;
inline constexpr uint32_t C_icon_external_link = 0xF08E;
inline constexpr uint32_t C_icon_signin = 0xF090;
inline constexpr uint32_t C_icon_trophy = 0xF091;
inline constexpr uint32_t C_icon_upload_alt = 0xF093;
inline constexpr uint32_t C_icon_phone = 0xF095;
inline constexpr uint32_t C_icon_check_empty = 0xF096;
inline constexpr uint32_t C_icon_bookmark_empty = 0xF097;
inline constexpr uint32_t C_icon_phone_sign = 0xF098;
inline constexpr uint32_t C_icon_twitter = 0xF099;
inline constexpr uint32_t C_icon_facebook = 0xF09A;
inline constexpr uint32_t C_icon_unlock = 0xF09C;
inline constexpr uint32_t C_icon_credit_card = 0xF09D;
inline constexpr uint32_t C_icon_rss = 0xF09E;
inline constexpr uint32_t C_icon_hdd = 0xF0A0;
inline constexpr uint32_t C_icon_bullhorn = 0xF0A1;
inline constexpr uint32_t C_icon_bell = 0xF0A2;
inline constexpr uint32_t C_icon_globe = 0xF0AC;
inline constexpr uint32_t C_icon_wrench = 0xF0AD;
inline constexpr uint32_t C_icon_briefcase = 0xF0B1;
inline constexpr uint32_t C_icon_fullscreen = 0xF0B2;
inline constexpr uint32_t C_icon_group = 0xF0C0;
inline constexpr uint32_t C_icon_link = 0xF0C1;
inline constexpr uint32_t C_icon_cloud = 0xF0C2;
inline constexpr uint32_t C_icon_paper_clip = 0xF0C6;
inline constexpr uint32_t C_icon_save = 0xF0C7;
inline constexpr uint32_t C_icon_reorder = 0xF0C9;
inline constexpr uint32_t C_icon_ul = 0xF0CA;
inline constexpr uint32_t C_icon_ol = 0xF0CB;
inline constexpr uint32_t C_icon_strikethrough = 0xF0CC;
inline constexpr uint32_t C_icon_underline = 0xF0CD;
inline constexpr uint32_t C_icon_table = 0xF0CE;
inline constexpr uint32_t C_icon_magic = 0xF0D0;
inline constexpr uint32_t C_icon_undo = 0xF0E2;
inline constexpr uint32_t C_icon_legal = 0xF0E3;
inline constexpr uint32_t C_icon_bolt = 0xF0E7;
inline constexpr uint32_t C_icon_sitemap = 0xF0E8;
inline constexpr uint32_t C_icon_umbrella = 0xF0E9;
inline constexpr uint32_t C_icon_light_bulb = 0xF0EB;
inline constexpr uint32_t C_icon_exchange = 0xF0EC;
inline constexpr uint32_t C_icon_cloud_download = 0xF0ED;
inline constexpr uint32_t C_icon_cloud_upload = 0xF0EE;
inline constexpr uint32_t C_icon_user_md = 0xF0F0;
inline constexpr uint32_t C_icon_stethoscope = 0xF0F1;
inline constexpr uint32_t C_icon_suitcase = 0xF0F2;
inline constexpr uint32_t C_icon_food = 0xF0F5;
inline constexpr uint32_t C_icon_file_text_alt = 0xF0F6;
inline constexpr uint32_t C_icon_building = 0xF0F7;
inline constexpr uint32_t C_icon_ambulance = 0xF0F9;
inline constexpr uint32_t C_icon_medkit = 0xF0FA;
inline constexpr uint32_t C_icon_h_sign = 0xF0FD;
// The name is simply its code in lowercase hexadecimal, without the uni that the other such names
// have. It says nothing about the picture; look at the font before using it.
inline constexpr uint32_t C_icon_f0fe = 0xF0FE;
inline constexpr uint32_t C_icon_angle_left = 0xF104;
inline constexpr uint32_t C_icon_angle_right = 0xF105;
inline constexpr uint32_t C_icon_angle_up = 0xF106;
inline constexpr uint32_t C_icon_angle_down = 0xF107;
inline constexpr uint32_t C_icon_desktop = 0xF108;
inline constexpr uint32_t C_icon_laptop = 0xF109;
inline constexpr uint32_t C_icon_tablet = 0xF10A;
inline constexpr uint32_t C_icon_mobile_phone = 0xF10B;
inline constexpr uint32_t C_icon_circle_blank = 0xF10C;
inline constexpr uint32_t C_icon_quote_left = 0xF10D;
inline constexpr uint32_t C_icon_quote_right = 0xF10E;
inline constexpr uint32_t C_icon_reply = 0xF112;
inline constexpr uint32_t C_icon_folder_close_alt = 0xF114;
inline constexpr uint32_t C_icon_folder_open_alt = 0xF115;
inline constexpr uint32_t C_icon_smile = 0xF118;
inline constexpr uint32_t C_icon_star_half_empty = 0xF123;
inline constexpr uint32_t C_icon_unlink = 0xF127;
inline constexpr uint32_t C_icon_question = 0xF128;
inline constexpr uint32_t C_icon_exclamation = 0xF12A;
inline constexpr uint32_t C_icon_microphone = 0xF130;
inline constexpr uint32_t C_icon_microphone_off = 0xF131;
inline constexpr uint32_t C_icon_unlock_alt = 0xF13E;
inline constexpr uint32_t C_icon_ellipsis_horizontal = 0xF141;
inline constexpr uint32_t C_icon_ellipsis_vertical = 0xF142;
inline constexpr uint32_t C_icon_play_sign = 0xF144;
// The three currency names are in alphabetical order, eur, gbp, usd, at 0xF153 to 0xF155. Any
// other order of currencies needs a mapping by name.
inline constexpr uint32_t C_icon_eur = 0xF153;
inline constexpr uint32_t C_icon_gbp = 0xF154;
inline constexpr uint32_t C_icon_usd = 0xF155;
inline constexpr uint32_t C_icon_female = 0xF182;
inline constexpr uint32_t C_icon_male = 0xF183;
inline constexpr uint32_t C_icon_sun = 0xF185;
// A French name next to an English one, C_icon_sun at 0xF185. From here on more names of this part
// are French, so search in both languages before adding a constant for a code that is already
// named.
inline constexpr uint32_t C_icon_lune = 0xF186;
inline constexpr uint32_t C_icon_archive = 0xF187;
inline constexpr uint32_t C_icon_bug = 0xF188;
inline constexpr uint32_t C_icon_handicap = 0xF193;
inline constexpr uint32_t C_icon_diplome = 0xF19D;
inline constexpr uint32_t C_icon_voiture = 0xF1B9;
inline constexpr uint32_t C_icon_serveur = 0xF1C0;
// The name repeats the code, 0xF1C1, as do the thirteen other names that begin with C_icon_uni. If
// the value is ever changed, the name becomes misleading, which no compiler check catches.
inline constexpr uint32_t C_icon_uniF1C1 = 0xF1C1;
// The run from here to 0xF1C9 has eight C_icon_fichier_ names without a gap.
// C_icon_fichier_envelope is not in it, so a range test on 0xF1C2 to 0xF1C9 does not cover the
// whole prefix.
inline constexpr uint32_t C_icon_fichier_word = 0xF1C2;
inline constexpr uint32_t C_icon_fichier_excel = 0xF1C3;
inline constexpr uint32_t C_icon_fichier_powerpoint = 0xF1C4;
inline constexpr uint32_t C_icon_fichier_image = 0xF1C5;
inline constexpr uint32_t C_icon_fichier_zip = 0xF1C6;
inline constexpr uint32_t C_icon_fichier_audio = 0xF1C7;
inline constexpr uint32_t C_icon_fichier_video = 0xF1C8;
inline constexpr uint32_t C_icon_fichier_web = 0xF1C9;
inline constexpr uint32_t C_icon_assistance = 0xF1CD;
inline constexpr uint32_t C_icon_envoyer = 0xF1D9;
inline constexpr uint32_t C_icon_retour_arriere = 0xF1DA;
inline constexpr uint32_t C_icon_paragraphe = 0xF1DD;
inline constexpr uint32_t C_icon_parametre = 0xF1DE;
inline constexpr uint32_t C_icon_ballon_foot = 0xF1E3;
inline constexpr uint32_t C_icon_copyright = 0xF1F9;
inline constexpr uint32_t C_icon_arobase = 0xF1FA;
inline constexpr uint32_t C_icon_anniversaire = 0xF1FD;
inline constexpr uint32_t C_icon_diagramme_camembert = 0xF200;
inline constexpr uint32_t C_icon_graphe_courbe = 0xF201;
// Off is the even code and on the next one, so a Boolean added to this constant selects the right
// state. That is the reverse of C_icon_radio_on and C_icon_radio_off.
inline constexpr uint32_t C_icon_toggle_switch_off = 0xF204;
inline constexpr uint32_t C_icon_toggle_switch_on = 0xF205;
inline constexpr uint32_t C_icon_velo = 0xF206;
inline constexpr uint32_t C_icon_bus = 0xF207;
inline constexpr uint32_t C_icon_venus = 0xF221;
inline constexpr uint32_t C_icon_mars = 0xF222;
inline constexpr uint32_t C_icon_internat = 0xF236;
inline constexpr uint32_t C_icon_curseur_souris = 0xF245;
inline constexpr uint32_t C_icon_curseur_typo = 0xF246;
inline constexpr uint32_t C_icon_reserver = 0xF25D;
inline constexpr uint32_t C_icon_cc = 0xF25E;
inline constexpr uint32_t C_icon_ecran = 0xF26C;
inline constexpr uint32_t C_icon_usb = 0xF287;
inline constexpr uint32_t C_icon_accessibilite_web = 0xF29A;
// From here to the end of the list the names are made from the code, apart from
// C_icon_projet_accompagnement at 0xF2B5. The codes are not consecutive: this one is 0xF2A0 and
// the next 0xF2A2.
inline constexpr uint32_t C_icon_uniF2A0 = 0xF2A0;
inline constexpr uint32_t C_icon_uniF2A2 = 0xF2A2;
inline constexpr uint32_t C_icon_uniF2A4 = 0xF2A4;
inline constexpr uint32_t C_icon_uniF2A8 = 0xF2A8;
inline constexpr uint32_t C_icon_projet_accompagnement = 0xF2B5;
inline constexpr uint32_t C_icon_uniF2BA = 0xF2BA;
inline constexpr uint32_t C_icon_uniF2BC = 0xF2BC;
inline constexpr uint32_t C_icon_uniF2BD = 0xF2BD;
inline constexpr uint32_t C_icon_uniF2BE = 0xF2BE;
inline constexpr uint32_t C_icon_uniF2C0 = 0xF2C0;
inline constexpr uint32_t C_icon_uniF2C3 = 0xF2C3;
inline constexpr uint32_t C_icon_uniF2D0 = 0xF2D0;
inline constexpr uint32_t C_icon_uniF2D2 = 0xF2D2;
// The highest code of the table. It is below 0xFFFF and outside the surrogate range 0xD800 to
// 0xDFFF, so this and the lower codes of the table each fit in one UTF-16 unit and can be turned
// into a char16_t without loss.
inline constexpr uint32_t C_icon_uniF2D4 = 0xF2D4;

// One entry of the table: the constant's name and its code point.
struct TypeCodeOrvaFont {
  // Points to a string literal, which lives as long as the program: nothing is to be freed, and an
  // entry can be copied freely. Compare the characters and not the pointers, as two equal literals
  // need not share an address. The text includes the C_icon_ prefix, so a lookup for unlock alone
  // must add it first.
  const char16_t* Nom;
  // The same value as the constant named by Nom, held in 32 bits although the table needs only 16.
  // Nothing ties the two fields together at compile time: an entry with the name of one icon and
  // the constant of another is accepted.
  uint32_t Code;
};

// Entries stand in the order of the constants above, which is rising by code without duplicates,
// so a binary search on Code works: for 0xF012 it stops at C_icon_cog, 0xF013, and the code is
// thus not in the table. Names are not sorted and need a linear search. The size, 331 + 226 = 557,
// is written by hand: one entry too many does not compile, but one too few leaves a last entry
// with a null Nom and Code 0. A new icon needs its constant, its entry and this number.
inline constexpr std::array<TypeCodeOrvaFont, 557> kCodesOrvaFont = {{
    {u"C_icon_observation_attention_parents", C_icon_observation_attention_parents},
    {u"C_icon_encouragement", C_icon_encouragement},
    {u"C_icon_cantine_accompagnement", C_icon_cantine_accompagnement},
    {u"C_icon_plat", C_icon_plat},
    {u"C_icon_cantine_dessert", C_icon_cantine_dessert},
    {u"C_icon_cantine_fromage", C_icon_cantine_fromage},
    {u"C_icon_casier_trait", C_icon_casier_trait},
    {u"C_icon_alerte_oraux", C_icon_alerte_oraux},
    {u"C_icon_coller_liste", C_icon_coller_liste},
    {u"C_icon_double_check_vide", C_icon_double_check_vide},
    {u"C_icon_dernieres_evals", C_icon_dernieres_evals},
    {u"C_icon_communiquer", C_icon_communiquer},
    {u"C_icon_infos_sondages", C_icon_infos_sondages},
    {u"C_icon_ical", C_icon_ical},
    {u"C_icon_doc_telech", C_icon_doc_telech},
    {u"C_icon_bulletin", C_icon_bulletin},
    {u"C_icon_contenu_cours", C_icon_contenu_cours},
    {u"C_icon_feuille_appel", C_icon_feuille_appel},
    {u"C_icon_notes_etoile", C_icon_notes_etoile},
    {u"C_icon_engagement", C_icon_engagement},
    {u"C_icon_releve_notes", C_icon_releve_notes},
    {u"C_icon_taf", C_icon_taf},
    {u"C_icon_vs", C_icon_vs},
    {u"C_icon_clic", C_icon_clic},
    {u"C_icon_contact_vs", C_icon_contact_vs},
    {u"C_icon_editeur", C_icon_editeur},
    {u"C_icon_utilisateur", C_icon_utilisateur},
    {u"C_icon_num_0", C_icon_num_0},
    {u"C_icon_num_1", C_icon_num_1},
    {u"C_icon_num_2", C_icon_num_2},
    {u"C_icon_num_3", C_icon_num_3},
    {u"C_icon_mesure_conservatoire", C_icon_mesure_conservatoire},
    {u"C_icon_num_4", C_icon_num_4},
    {u"C_icon_num_5", C_icon_num_5},
    {u"C_icon_num_6", C_icon_num_6},
    {u"C_icon_num_7", C_icon_num_7},
    {u"C_icon_appariteur", C_icon_appariteur},
    {u"C_icon_enseignant_prof", C_icon_enseignant_prof},
    {u"C_icon_parents", C_icon_parents},
    {u"C_icon_eleve", C_icon_eleve},
    {u"C_icon_entreprise", C_icon_entreprise},
    {u"C_icon_academie", C_icon_academie},
    {u"C_icon_absences", C_icon_absences},
    {u"C_icon_recap_cours", C_icon_recap_cours},
    {u"C_icon_intervenants", C_icon_intervenants},
    {u"C_icon_cours_annule", C_icon_cours_annule},
    {u"C_icon_punition", C_icon_punition},
    {u"C_icon_nouvel_evenement", C_icon_nouvel_evenement},
    {u"C_icon_diffuser_sondage", C_icon_diffuser_sondage},
    {u"C_icon_diffuser_information", C_icon_diffuser_information},
    {u"C_icon_casier", C_icon_casier},
    {u"C_icon_retard", C_icon_retard},
    {u"C_icon_competence_dispense", C_icon_competence_dispense},
    {u"C_icon_competence_absent", C_icon_competence_absent},
    {u"C_icon_tel_fax", C_icon_tel_fax},
    {u"C_icon_tel_personne_autorise", C_icon_tel_personne_autorise},
    {u"C_icon_tel_urgence", C_icon_tel_urgence},
    {u"C_icon_lsu", C_icon_lsu},
    {u"C_icon_etiquette", C_icon_etiquette},
    {u"C_icon_observation", C_icon_observation},
    {u"C_icon_Defaut_de_carnet", C_icon_Defaut_de_carnet},
    {u"C_icon_incident", C_icon_incident},
    {u"C_icon_recap_vs_programmation", C_icon_recap_vs_programmation},
    {u"C_icon_punition_exclusion", C_icon_punition_exclusion},
    {u"C_icon_calendar_empty", C_icon_calendar_empty},
    {u"C_icon_tres_satisfait", C_icon_tres_satisfait},
    {u"C_icon_insatisfait", C_icon_insatisfait},
    {u"C_icon_tres_insatisfait", C_icon_tres_insatisfait},
    {u"C_icon_chaine", C_icon_chaine},
    {u"C_icon_sens_interdit", C_icon_sens_interdit},
    {u"C_icon_copier_liste", C_icon_copier_liste},
    {u"C_icon_diagramme", C_icon_diagramme},
    {u"C_icon_competence_non_rendu", C_icon_competence_non_rendu},
    {u"C_icon_delete_clavier_mobile", C_icon_delete_clavier_mobile},
    {u"C_icon_num_8", C_icon_num_8},
    {u"C_icon_pour_classe", C_icon_pour_classe},
    {u"C_icon_double_check", C_icon_double_check},
    {u"C_icon_pour_ecole", C_icon_pour_ecole},
    {u"C_icon_cantine_bio", C_icon_cantine_bio},
    {u"C_icon_cantine_assembler_place", C_icon_cantine_assembler_place},
    {u"C_icon_nouvelles_evals", C_icon_nouvelles_evals},
    {u"C_icon_qr_code", C_icon_qr_code},
    {u"C_icon_nouveau_document", C_icon_nouveau_document},
    {u"C_icon_mode_conseil_classe", C_icon_mode_conseil_classe},
    {u"C_icon_saisie_appreciation", C_icon_saisie_appreciation},
    {u"C_icon_reservation_salle", C_icon_reservation_salle},
    {u"C_icon_saisie_cahier_texte", C_icon_saisie_cahier_texte},
    {u"C_icon_saisie_note", C_icon_saisie_note},
    {u"C_icon_faire_appel", C_icon_faire_appel},
    {u"C_icon_saisie_evaluation", C_icon_saisie_evaluation},
    {u"C_icon_reservation_materiel", C_icon_reservation_materiel},
    {u"C_icon_diffuser_info", C_icon_diffuser_info},
    {u"C_icon_num_9", C_icon_num_9},
    {u"C_icon_fleche_num", C_icon_fleche_num},
    {u"C_icon_total_colonne", C_icon_total_colonne},
    {u"C_icon_total_ligne", C_icon_total_ligne},
    {u"C_icon_ordre_chronologique", C_icon_ordre_chronologique},
    {u"C_icon_cumul_liste", C_icon_cumul_liste},
    {u"C_icon_pdf", C_icon_pdf},
    {u"C_icon_alerte_demande", C_icon_alerte_demande},
    {u"C_icon_salle_porte", C_icon_salle_porte},
    {u"C_icon_secretariat", C_icon_secretariat},
    {u"C_icon_stats", C_icon_stats},
    {u"C_icon_notdef", C_icon_notdef},
    {u"C_icon_alerte_ppms", C_icon_alerte_ppms},
    {u"C_icon_troisieme_sexe", C_icon_troisieme_sexe},
    {u"C_icon_administrateur_svk", C_icon_administrateur_svk},
    {u"C_icon_administrateur_base", C_icon_administrateur_base},
    {u"C_icon_fleche_num_bas", C_icon_fleche_num_bas},
    {u"C_icon_cantine_entree", C_icon_cantine_entree},
    {u"C_icon_cantine_festif", C_icon_cantine_festif},
    {u"C_icon_calculatrice", C_icon_calculatrice},
    {u"C_icon_fiche_cours_partage", C_icon_fiche_cours_partage},
    {u"C_icon_papillon_notif", C_icon_papillon_notif},
    {u"C_icon_papillon_notif_cercle", C_icon_papillon_notif_cercle},
    {u"C_icon_appel_non_fait", C_icon_appel_non_fait},
    {u"C_icon_piece_jointe", C_icon_piece_jointe},
    {u"C_icon_velmo_permanence", C_icon_velmo_permanence},
    {u"C_icon_connexion_velmo", C_icon_connexion_velmo},
    {u"C_icon_connexion_brelcam", C_icon_connexion_brelcam},
    {u"C_icon_connexion_http", C_icon_connexion_http},
    {u"C_icon_appreciation_manquante", C_icon_appreciation_manquante},
    {u"C_icon_filigrane_ard", C_icon_filigrane_ard},
    {u"C_icon_filigrane_bulletins", C_icon_filigrane_bulletins},
    {u"C_icon_filigrane_idevoir", C_icon_filigrane_idevoir},
    {u"C_icon_lien_cliquable", C_icon_lien_cliquable},
    {u"C_icon_alert_ppms_notif", C_icon_alert_ppms_notif},
    {u"C_icon_logo_client_brl", C_icon_logo_client_brl},
    {u"C_icon_calendrier_aujourdhui", C_icon_calendrier_aujourdhui},
    {u"C_icon_transferer_discussion", C_icon_transferer_discussion},
    {u"C_icon_nouvelle_discussion", C_icon_nouvelle_discussion},
    {u"C_icon_systeme_conversation", C_icon_systeme_conversation},
    {u"C_icon_conversation_cours", C_icon_conversation_cours},
    {u"C_icon_conversation_alerte", C_icon_conversation_alerte},
    {u"C_icon_conversation_contact_vie_sco", C_icon_conversation_contact_vie_sco},
    {u"C_icon_saisie_cahier_texte_V2", C_icon_saisie_cahier_texte_V2},
    {u"C_icon_Masquer_cours_annule", C_icon_Masquer_cours_annule},
    {u"C_icon_sondage_bibliotheque", C_icon_sondage_bibliotheque},
    {u"C_icon_fermeture_widget", C_icon_fermeture_widget},
    {u"C_icon_affichage_widget", C_icon_affichage_widget},
    {u"C_icon_Message_Alerte_Contenu_Inapproprie", C_icon_Message_Alerte_Contenu_Inapproprie},
    {u"C_icon_discussion_terminee", C_icon_discussion_terminee},
    {u"C_icon_sortir_reintegrer_conversation", C_icon_sortir_reintegrer_conversation},
    {u"C_icon_brouillon_discussion", C_icon_brouillon_discussion},
    {u"C_icon_purger_messages", C_icon_purger_messages},
    {u"C_icon_archiver_discussion", C_icon_archiver_discussion},
    {u"C_icon_classer_discussion", C_icon_classer_discussion},
    {u"C_icon_discussion_cours", C_icon_discussion_cours},
    {u"C_icon_cloud_brelcam", C_icon_cloud_brelcam},
    {u"C_icon_eleve_detache", C_icon_eleve_detache},
    {u"C_icon_strategie_notif", C_icon_strategie_notif},
    {u"C_icon_strategie_code_pin", C_icon_strategie_code_pin},
    {u"C_icon_bulletin_officiel", C_icon_bulletin_officiel},
    {u"C_icon_devoir_rendre", C_icon_devoir_rendre},
    {u"C_icon_devoir_deposer", C_icon_devoir_deposer},
    {u"C_icon_retour_mobile", C_icon_retour_mobile},
    {u"C_icon_info_widget", C_icon_info_widget},
    {u"C_icon_disquette_pleine", C_icon_disquette_pleine},
    {u"C_icon_qcm_associer", C_icon_qcm_associer},
    {u"C_icon_dupliquer_question", C_icon_dupliquer_question},
    {u"C_icon_supprimer_question", C_icon_supprimer_question},
    {u"C_icon_nouvelle_question", C_icon_nouvelle_question},
    {u"C_icon_nouveau_qcm", C_icon_nouveau_qcm},
    {u"C_icon_qcm", C_icon_qcm},
    {u"C_icon_details_seance", C_icon_details_seance},
    {u"C_icon_email_participant", C_icon_email_participant},
    {u"C_icon_liste_etudiant", C_icon_liste_etudiant},
    {u"C_icon_cent_pourcent", C_icon_cent_pourcent},
    {u"C_icon_fleche_suivant", C_icon_fleche_suivant},
    {u"C_icon_fleche_precedent", C_icon_fleche_precedent},
    {u"C_icon_fleche_num_gauche", C_icon_fleche_num_gauche},
    {u"C_icon_DS", C_icon_DS},
    {u"C_icon_pastille_evaluation", C_icon_pastille_evaluation},
    {u"C_icon_justifier", C_icon_justifier},
    {u"C_icon_discussion_repondu", C_icon_discussion_repondu},
    {u"C_icon_nouvelle_conversation", C_icon_nouvelle_conversation},
    {u"C_icon_plus_fin", C_icon_plus_fin},
    {u"C_icon_cours_virtuel", C_icon_cours_virtuel},
    {u"C_icon_cours_virtuel_lien", C_icon_cours_virtuel_lien},
    {u"C_icon_check_fin", C_icon_check_fin},
    {u"C_icon_case_indetermine", C_icon_case_indetermine},
    {u"C_icon_case_on", C_icon_case_on},
    {u"C_icon_radio_on", C_icon_radio_on},
    {u"C_icon_radio_off", C_icon_radio_off},
    {u"C_icon_info_sondage_publier", C_icon_info_sondage_publier},
    {u"C_icon_info_sondage_non_publier", C_icon_info_sondage_non_publier},
    {u"C_icon_case_inactive", C_icon_case_inactive},
    {u"C_icon_text", C_icon_text},
    {u"C_icon_qcm_Evl_Devoir_20", C_icon_qcm_Evl_Devoir_20},
    {u"C_icon_qcm_Evl_Devoir_10", C_icon_qcm_Evl_Devoir_10},
    {u"C_icon_retirer_bibliotheque", C_icon_retirer_bibliotheque},
    {u"C_icon_supprimer_pj", C_icon_supprimer_pj},
    {u"C_icon_cloud_brelcam_trait", C_icon_cloud_brelcam_trait},
    {u"C_icon_pinceau", C_icon_pinceau},
    {u"C_icon_ne_pas_deranger", C_icon_ne_pas_deranger},
    {u"C_icon_plus_cercle", C_icon_plus_cercle},
    {u"C_icon_systeme_correcteur", C_icon_systeme_correcteur},
    {u"C_icon_charge_travail", C_icon_charge_travail},
    {u"C_icon_btn_cours_non_places", C_icon_btn_cours_non_places},
    {u"C_icon_anciens_etudiants_pour_bandeau_titre", C_icon_anciens_etudiants_pour_bandeau_titre},
    {u"C_icon_afficher_modification_dispense_jour", C_icon_afficher_modification_dispense_jour},
    {u"C_icon_calendar_large", C_icon_calendar_large},
    {u"C_icon_post_it_rempli", C_icon_post_it_rempli},
    {u"C_icon_groupes_accompagnement_personnalise", C_icon_groupes_accompagnement_personnalise},
    {u"C_icon_egal", C_icon_egal},
    {u"C_icon_fleche_bas", C_icon_fleche_bas},
    {u"C_icon_maintenance_informatique", C_icon_maintenance_informatique},
    {u"C_icon_exercice_numerique", C_icon_exercice_numerique},
    {u"C_icon_fiche_T", C_icon_fiche_T},
    {u"C_icon_work", C_icon_work},
    {u"C_icon_graphe_evolution", C_icon_graphe_evolution},
    {u"C_icon_graphe_ecart", C_icon_graphe_ecart},
    {u"C_icon_chaine_double", C_icon_chaine_double},
    {u"C_icon_suivant", C_icon_suivant},
    {u"C_icon_precedent", C_icon_precedent},
    {u"C_icon_fiche_eleve", C_icon_fiche_eleve},
    {u"C_icon_fiche_T_triple", C_icon_fiche_T_triple},
    {u"C_icon_fiche_T_double", C_icon_fiche_T_double},
    {u"C_icon_photo", C_icon_photo},
    {u"C_icon_absences_prevue", C_icon_absences_prevue},
    {u"C_icon_attente_publication", C_icon_attente_publication},
    {u"C_icon_menu_burger", C_icon_menu_burger},
    {u"C_icon_rond", C_icon_rond},
    {u"C_icon_filtre", C_icon_filtre},
    {u"C_icon_accompagnant", C_icon_accompagnant},
    {u"C_icon_afficher_cours_TD_plus_promo", C_icon_afficher_cours_TD_plus_promo},
    {u"C_icon_afficher_cours_promo_plus_TD", C_icon_afficher_cours_promo_plus_TD},
    {u"C_icon_graphe_araigne", C_icon_graphe_araigne},
    {u"C_icon_sous_discussion", C_icon_sous_discussion},
    {u"C_icon_dispense", C_icon_dispense},
    {u"C_icon_convocation", C_icon_convocation},
    {u"C_icon_valorisation", C_icon_valorisation},
    {u"C_icon_signature", C_icon_signature},
    {u"C_icon_carnet_liaison", C_icon_carnet_liaison},
    {u"C_icon_fleche_droite", C_icon_fleche_droite},
    {u"C_icon_ecole", C_icon_ecole},
    {u"C_icon_desiderata", C_icon_desiderata},
    {u"C_icon_lien_entrepartie", C_icon_lien_entrepartie},
    {u"C_icon_pause", C_icon_pause},
    {u"C_icon_apprentissage_referentiel", C_icon_apprentissage_referentiel},
    {u"C_icon_apprentissage_suivi", C_icon_apprentissage_suivi},
    {u"C_icon_apprentissage_synthese", C_icon_apprentissage_synthese},
    {u"C_icon_contour_check", C_icon_contour_check},
    {u"C_icon_sujet", C_icon_sujet},
    {u"C_icon_afficher_cours_plus_promo_liee", C_icon_afficher_cours_plus_promo_liee},
    {u"C_icon_liste_appel_non_fait", C_icon_liste_appel_non_fait},
    {u"C_icon_afficher_cours_groupe_promo_plus_TD", C_icon_afficher_cours_groupe_promo_plus_TD},
    {u"C_icon_afficher_cours_TD_plus_TD", C_icon_afficher_cours_TD_plus_TD},
    {u"C_icon_cle", C_icon_cle},
    {u"C_icon_legende", C_icon_legende},
    {u"C_icon_tableau_de_bord", C_icon_tableau_de_bord},
    {u"C_icon_maquette", C_icon_maquette},
    {u"C_icon_resultat_evaluation", C_icon_resultat_evaluation},
    {u"C_icon_recap_heure_decharge_motif", C_icon_recap_heure_decharge_motif},
    {u"C_icon_semaine_presence", C_icon_semaine_presence},
    {u"C_icon_afficher_occupation", C_icon_afficher_occupation},
    {u"C_icon_debut_cours", C_icon_debut_cours},
    {u"C_icon_volume_horaire", C_icon_volume_horaire},
    {u"C_icon_trombi_enseignant", C_icon_trombi_enseignant},
    {u"C_icon_puzzle", C_icon_puzzle},
    {u"C_icon_planning_multisemaines", C_icon_planning_multisemaines},
    {u"C_icon_planning_general", C_icon_planning_general},
    {u"C_icon_travail_donne_pour_cours", C_icon_travail_donne_pour_cours},
    {u"C_icon_affichage_pluri_annuel", C_icon_affichage_pluri_annuel},
    {u"C_icon_livret_competence", C_icon_livret_competence},
    {u"C_icon_diagramme_frequentation", C_icon_diagramme_frequentation},
    {u"C_icon_demi_journee", C_icon_demi_journee},
    {u"C_icon_service", C_icon_service},
    {u"C_icon_affichage_classe", C_icon_affichage_classe},
    {u"C_icon_externalise", C_icon_externalise},
    {u"C_icon_reglages", C_icon_reglages},
    {u"C_icon_percent", C_icon_percent},
    {u"C_icon_suivi", C_icon_suivi},
    {u"C_icon_bilan_domaine", C_icon_bilan_domaine},
    {u"C_icon_grille_domaine", C_icon_grille_domaine},
    {u"C_icon_jeux_coefficients", C_icon_jeux_coefficients},
    {u"C_icon_alternance", C_icon_alternance},
    {u"C_icon_sigma", C_icon_sigma},
    {u"C_icon_coordinateur_pole_activite", C_icon_coordinateur_pole_activite},
    {u"C_icon_fiche_t_vide", C_icon_fiche_t_vide},
    {u"C_icon_modif_velmo", C_icon_modif_velmo},
    {u"C_icon_trmd", C_icon_trmd},
    {u"C_icon_plume", C_icon_plume},
    {u"C_icon_pipette", C_icon_pipette},
    {u"C_icon_carre", C_icon_carre},
    {u"C_icon_orientation", C_icon_orientation},
    {u"C_icon_co_enseignement", C_icon_co_enseignement},
    {u"C_icon_comment_vide", C_icon_comment_vide},
    {u"C_icon_bouclier_rgpd", C_icon_bouclier_rgpd},
    {u"C_icon_mairie", C_icon_mairie},
    {u"C_icon_forum", C_icon_forum},
    {u"C_icon_dupliquer", C_icon_dupliquer},
    {u"C_icon_gaev_mixte", C_icon_gaev_mixte},
    {u"C_icon_etat_de_debut_cours_Velmo", C_icon_etat_de_debut_cours_Velmo},
    {u"C_icon_instagram", C_icon_instagram},
    {u"C_icon_youtube", C_icon_youtube},
    {u"C_icon_trcd", C_icon_trcd},
    {u"C_icon_historique_service", C_icon_historique_service},
    {u"C_icon_allergene_moutarde", C_icon_allergene_moutarde},
    {u"C_icon_allergene_lupin", C_icon_allergene_lupin},
    {u"C_icon_allergene_soja", C_icon_allergene_soja},
    {u"C_icon_allergene_celeri", C_icon_allergene_celeri},
    {u"C_icon_allergene_mollusques", C_icon_allergene_mollusques},
    {u"C_icon_allergene_sesame", C_icon_allergene_sesame},
    {u"C_icon_allergene_sulfites", C_icon_allergene_sulfites},
    {u"C_icon_allergene_poissons", C_icon_allergene_poissons},
    {u"C_icon_allergene_gluten", C_icon_allergene_gluten},
    {u"C_icon_allergene_lait", C_icon_allergene_lait},
    {u"C_icon_allergene_arachides", C_icon_allergene_arachides},
    {u"C_icon_allergene_fruits_coques", C_icon_allergene_fruits_coques},
    {u"C_icon_allergene_oeufs", C_icon_allergene_oeufs},
    {u"C_icon_allergene_crustaces", C_icon_allergene_crustaces},
    {u"C_icon_direction", C_icon_direction},
    {u"C_icon_autre_service", C_icon_autre_service},
    {u"C_icon_chaine_verticale", C_icon_chaine_verticale},
    {u"C_icon_sortie_pedagogique", C_icon_sortie_pedagogique},
    {u"C_icon_etat_stage_termine", C_icon_etat_stage_termine},
    {u"C_icon_etat_stage_Interrompu", C_icon_etat_stage_Interrompu},
    {u"C_icon_etat_stage_en_cours", C_icon_etat_stage_en_cours},
    {u"C_icon_etat_stage_prevu", C_icon_etat_stage_prevu},
    {u"C_icon_etat_non_place_echec", C_icon_etat_non_place_echec},
    {u"C_icon_etat_place", C_icon_etat_place},
    {u"C_icon_fichier_envelope", C_icon_fichier_envelope},
    {u"C_icon_etat_stage_prolonge", C_icon_etat_stage_prolonge},
    {u"C_icon_cahier_texte_verrou", C_icon_cahier_texte_verrou},
    {u"C_icon_super_administrateur", C_icon_super_administrateur},
    {u"C_icon_diode", C_icon_diode},
    {u"C_icon_base_connaissance", C_icon_base_connaissance},
    {u"C_icon_file_pleine", C_icon_file_pleine},
    {u"C_icon_doc_certifie", C_icon_doc_certifie},
    {u"C_icon_stop_harcelement", C_icon_stop_harcelement},
    {u"C_icon_glass", C_icon_glass},
    {u"C_icon_music", C_icon_music},
    {u"C_icon_search", C_icon_search},
    {u"C_icon_envelope", C_icon_envelope},
    {u"C_icon_heart", C_icon_heart},
    {u"C_icon_star", C_icon_star},
    {u"C_icon_star_empty", C_icon_star_empty},
    {u"C_icon_user", C_icon_user},
    {u"C_icon_film", C_icon_film},
    {u"C_icon_th_large", C_icon_th_large},
    {u"C_icon_th", C_icon_th},
    {u"C_icon_th_list", C_icon_th_list},
    {u"C_icon_ok", C_icon_ok},
    {u"C_icon_remove", C_icon_remove},
    {u"C_icon_zoom_in", C_icon_zoom_in},
    {u"C_icon_zoom_out", C_icon_zoom_out},
    {u"C_icon_off", C_icon_off},
    {u"C_icon_cog", C_icon_cog},
    {u"C_icon_trash", C_icon_trash},
    {u"C_icon_home", C_icon_home},
    {u"C_icon_file_alt", C_icon_file_alt},
    {u"C_icon_time", C_icon_time},
    {u"C_icon_download_alt", C_icon_download_alt},
    {u"C_icon_inbox", C_icon_inbox},
    {u"C_icon_repeat", C_icon_repeat},
    {u"C_icon_refresh", C_icon_refresh},
    {u"C_icon_list_alt", C_icon_list_alt},
    {u"C_icon_lock", C_icon_lock},
    {u"C_icon_flag", C_icon_flag},
    {u"C_icon_headphones", C_icon_headphones},
    {u"C_icon_volume_off", C_icon_volume_off},
    {u"C_icon_volume_down", C_icon_volume_down},
    {u"C_icon_volume_up", C_icon_volume_up},
    {u"C_icon_book", C_icon_book},
    {u"C_icon_bookmark", C_icon_bookmark},
    {u"C_icon_print", C_icon_print},
    {u"C_icon_camera", C_icon_camera},
    {u"C_icon_font", C_icon_font},
    {u"C_icon_bold", C_icon_bold},
    {u"C_icon_italic", C_icon_italic},
    {u"C_icon_text_height", C_icon_text_height},
    {u"C_icon_text_width", C_icon_text_width},
    {u"C_icon_align_left", C_icon_align_left},
    {u"C_icon_align_center", C_icon_align_center},
    {u"C_icon_align_right", C_icon_align_right},
    {u"C_icon_align_justify", C_icon_align_justify},
    {u"C_icon_list", C_icon_list},
    {u"C_icon_indent_left", C_icon_indent_left},
    {u"C_icon_indent_right", C_icon_indent_right},
    {u"C_icon_facetime_video", C_icon_facetime_video},
    {u"C_icon_picture", C_icon_picture},
    {u"C_icon_pencil", C_icon_pencil},
    {u"C_icon_map_marker", C_icon_map_marker},
    {u"C_icon_adjust", C_icon_adjust},
    {u"C_icon_edit", C_icon_edit},
    {u"C_icon_share", C_icon_share},
    {u"C_icon_check", C_icon_check},
    {u"C_icon_chevron_left", C_icon_chevron_left},
    {u"C_icon_chevron_right", C_icon_chevron_right},
    {u"C_icon_question_sign", C_icon_question_sign},
    {u"C_icon_info_sign", C_icon_info_sign},
    {u"C_icon_arrow_left", C_icon_arrow_left},
    {u"C_icon_arrow_right", C_icon_arrow_right},
    {u"C_icon_arrow_up", C_icon_arrow_up},
    {u"C_icon_arrow_down", C_icon_arrow_down},
    {u"C_icon_resize_full", C_icon_resize_full},
    {u"C_icon_resize_small", C_icon_resize_small},
    {u"C_icon_plus", C_icon_plus},
    {u"C_icon_minus", C_icon_minus},
    {u"C_icon_asterisk", C_icon_asterisk},
    {u"C_icon_exclamation_sign", C_icon_exclamation_sign},
    {u"C_icon_eye_open", C_icon_eye_open},
    {u"C_icon_eye_close", C_icon_eye_close},
    {u"C_icon_warning_sign", C_icon_warning_sign},
    {u"C_icon_calendar", C_icon_calendar},
    {u"C_icon_random", C_icon_random},
    {u"C_icon_comment", C_icon_comment},
    {u"C_icon_chevron_up", C_icon_chevron_up},
    {u"C_icon_chevron_down", C_icon_chevron_down},
    {u"C_icon_folder_close", C_icon_folder_close},
    {u"C_icon_folder_open", C_icon_folder_open},
    {u"C_icon_resize_vertical", C_icon_resize_vertical},
    {u"C_icon_resize_horizontal", C_icon_resize_horizontal},
    {u"C_icon_bar_chart", C_icon_bar_chart},
    {u"C_icon_cogs", C_icon_cogs},
    {u"C_icon_comments", C_icon_comments},
    {u"C_icon_star_half", C_icon_star_half},
    {u"C_icon_signout", C_icon_signout},
    {u"C_icon_pushpin", C_icon_pushpin},
    {u"C_icon_external_link", C_icon_external_link},
    {u"C_icon_signin", C_icon_signin},
    {u"C_icon_trophy", C_icon_trophy},
    {u"C_icon_upload_alt", C_icon_upload_alt},
    {u"C_icon_phone", C_icon_phone},
    {u"C_icon_check_empty", C_icon_check_empty},
    {u"C_icon_bookmark_empty", C_icon_bookmark_empty},
    {u"C_icon_phone_sign", C_icon_phone_sign},
    {u"C_icon_twitter", C_icon_twitter},
    {u"C_icon_facebook", C_icon_facebook},
    {u"C_icon_unlock", C_icon_unlock},
    {u"C_icon_credit_card", C_icon_credit_card},
    {u"C_icon_rss", C_icon_rss},
    {u"C_icon_hdd", C_icon_hdd},
    {u"C_icon_bullhorn", C_icon_bullhorn},
    {u"C_icon_bell", C_icon_bell},
    {u"C_icon_globe", C_icon_globe},
    {u"C_icon_wrench", C_icon_wrench},
    {u"C_icon_briefcase", C_icon_briefcase},
    {u"C_icon_fullscreen", C_icon_fullscreen},
    {u"C_icon_group", C_icon_group},
    {u"C_icon_link", C_icon_link},
    {u"C_icon_cloud", C_icon_cloud},
    {u"C_icon_paper_clip", C_icon_paper_clip},
    {u"C_icon_save", C_icon_save},
    {u"C_icon_reorder", C_icon_reorder},
    {u"C_icon_ul", C_icon_ul},
    {u"C_icon_ol", C_icon_ol},
    {u"C_icon_strikethrough", C_icon_strikethrough},
    {u"C_icon_underline", C_icon_underline},
    {u"C_icon_table", C_icon_table},
    {u"C_icon_magic", C_icon_magic},
    {u"C_icon_undo", C_icon_undo},
    {u"C_icon_legal", C_icon_legal},
    {u"C_icon_bolt", C_icon_bolt},
    {u"C_icon_sitemap", C_icon_sitemap},
    {u"C_icon_umbrella", C_icon_umbrella},
    {u"C_icon_light_bulb", C_icon_light_bulb},
    {u"C_icon_exchange", C_icon_exchange},
    {u"C_icon_cloud_download", C_icon_cloud_download},
    {u"C_icon_cloud_upload", C_icon_cloud_upload},
    {u"C_icon_user_md", C_icon_user_md},
    {u"C_icon_stethoscope", C_icon_stethoscope},
    {u"C_icon_suitcase", C_icon_suitcase},
    {u"C_icon_food", C_icon_food},
    {u"C_icon_file_text_alt", C_icon_file_text_alt},
    {u"C_icon_building", C_icon_building},
    {u"C_icon_ambulance", C_icon_ambulance},
    {u"C_icon_medkit", C_icon_medkit},
    {u"C_icon_h_sign", C_icon_h_sign},
    {u"C_icon_f0fe", C_icon_f0fe},
    {u"C_icon_angle_left", C_icon_angle_left},
    {u"C_icon_angle_right", C_icon_angle_right},
    {u"C_icon_angle_up", C_icon_angle_up},
    {u"C_icon_angle_down", C_icon_angle_down},
    {u"C_icon_desktop", C_icon_desktop},
    {u"C_icon_laptop", C_icon_laptop},
    {u"C_icon_tablet", C_icon_tablet},
    {u"C_icon_mobile_phone", C_icon_mobile_phone},
    {u"C_icon_circle_blank", C_icon_circle_blank},
    {u"C_icon_quote_left", C_icon_quote_left},
    {u"C_icon_quote_right", C_icon_quote_right},
    {u"C_icon_reply", C_icon_reply},
    {u"C_icon_folder_close_alt", C_icon_folder_close_alt},
    {u"C_icon_folder_open_alt", C_icon_folder_open_alt},
    {u"C_icon_smile", C_icon_smile},
    {u"C_icon_star_half_empty", C_icon_star_half_empty},
    {u"C_icon_unlink", C_icon_unlink},
    {u"C_icon_question", C_icon_question},
    {u"C_icon_exclamation", C_icon_exclamation},
    {u"C_icon_microphone", C_icon_microphone},
    {u"C_icon_microphone_off", C_icon_microphone_off},
    {u"C_icon_unlock_alt", C_icon_unlock_alt},
    {u"C_icon_ellipsis_horizontal", C_icon_ellipsis_horizontal},
    {u"C_icon_ellipsis_vertical", C_icon_ellipsis_vertical},
    {u"C_icon_play_sign", C_icon_play_sign},
    {u"C_icon_eur", C_icon_eur},
    {u"C_icon_gbp", C_icon_gbp},
    {u"C_icon_usd", C_icon_usd},
    {u"C_icon_female", C_icon_female},
    {u"C_icon_male", C_icon_male},
    {u"C_icon_sun", C_icon_sun},
    {u"C_icon_lune", C_icon_lune},
    {u"C_icon_archive", C_icon_archive},
    {u"C_icon_bug", C_icon_bug},
    {u"C_icon_handicap", C_icon_handicap},
    {u"C_icon_diplome", C_icon_diplome},
    {u"C_icon_voiture", C_icon_voiture},
    {u"C_icon_serveur", C_icon_serveur},
    {u"C_icon_uniF1C1", C_icon_uniF1C1},
    {u"C_icon_fichier_word", C_icon_fichier_word},
    {u"C_icon_fichier_excel", C_icon_fichier_excel},
    {u"C_icon_fichier_powerpoint", C_icon_fichier_powerpoint},
    {u"C_icon_fichier_image", C_icon_fichier_image},
    {u"C_icon_fichier_zip", C_icon_fichier_zip},
    {u"C_icon_fichier_audio", C_icon_fichier_audio},
    {u"C_icon_fichier_video", C_icon_fichier_video},
    {u"C_icon_fichier_web", C_icon_fichier_web},
    {u"C_icon_assistance", C_icon_assistance},
    {u"C_icon_envoyer", C_icon_envoyer},
    {u"C_icon_retour_arriere", C_icon_retour_arriere},
    {u"C_icon_paragraphe", C_icon_paragraphe},
    {u"C_icon_parametre", C_icon_parametre},
    {u"C_icon_ballon_foot", C_icon_ballon_foot},
    {u"C_icon_copyright", C_icon_copyright},
    {u"C_icon_arobase", C_icon_arobase},
    {u"C_icon_anniversaire", C_icon_anniversaire},
    {u"C_icon_diagramme_camembert", C_icon_diagramme_camembert},
    {u"C_icon_graphe_courbe", C_icon_graphe_courbe},
    {u"C_icon_toggle_switch_off", C_icon_toggle_switch_off},
    {u"C_icon_toggle_switch_on", C_icon_toggle_switch_on},
    {u"C_icon_velo", C_icon_velo},
    {u"C_icon_bus", C_icon_bus},
    {u"C_icon_venus", C_icon_venus},
    {u"C_icon_mars", C_icon_mars},
    {u"C_icon_internat", C_icon_internat},
    {u"C_icon_curseur_souris", C_icon_curseur_souris},
    {u"C_icon_curseur_typo", C_icon_curseur_typo},
    {u"C_icon_reserver", C_icon_reserver},
    {u"C_icon_cc", C_icon_cc},
    {u"C_icon_ecran", C_icon_ecran},
    {u"C_icon_usb", C_icon_usb},
    {u"C_icon_accessibilite_web", C_icon_accessibilite_web},
    {u"C_icon_uniF2A0", C_icon_uniF2A0},
    {u"C_icon_uniF2A2", C_icon_uniF2A2},
    {u"C_icon_uniF2A4", C_icon_uniF2A4},
    {u"C_icon_uniF2A8", C_icon_uniF2A8},
    {u"C_icon_projet_accompagnement", C_icon_projet_accompagnement},
    {u"C_icon_uniF2BA", C_icon_uniF2BA},
    {u"C_icon_uniF2BC", C_icon_uniF2BC},
    {u"C_icon_uniF2BD", C_icon_uniF2BD},
    {u"C_icon_uniF2BE", C_icon_uniF2BE},
    {u"C_icon_uniF2C0", C_icon_uniF2C0},
    {u"C_icon_uniF2C3", C_icon_uniF2C3},
    {u"C_icon_uniF2D0", C_icon_uniF2D0},
    {u"C_icon_uniF2D2", C_icon_uniF2D2},
    {u"C_icon_uniF2D4", C_icon_uniF2D4},
}};

}  // namespace orvane
