# Joins the pieces of the message lines that ktr continues past the listing's 164 columns:
# every piece but the last ends with "&" in column 164, which stands for no character of the
# line. Run with LC_ALL=C (columns count bytes, as ktr counts them):
#   LC_ALL=C awk -f join_lines.awk listing
{
  if (length($0) == 164 && substr($0, 164) == "&") {
    held = held substr($0, 1, 163)
    next
  }
  print held $0
  held = ""
}
END { if (held != "") print held }
