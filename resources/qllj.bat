@echo off
rem Clears the current user's temporary files; files in use are skipped.
del /f /s /q "%TEMP%\*" >nul 2>&1
for /d %%d in ("%TEMP%\*") do rd /s /q "%%d" >nul 2>&1
echo OK
pause
